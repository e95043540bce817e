# compare_planted(<check> <expected> <reported> <output>): a check's report against what was
# planted for it, line for line: every planted line reported once, nothing else. Comparing the
# lines themselves, not their number, makes a false alarm and a miss fail together as well as
# apart. <expected> and <reported> name lists; <output> is the check's whole output, shown on a
# difference. (Its parameters are not named as the lists passed, which they would hide.)
function(compare_planted check expected_list reported_list output)
  set(missed ${${expected_list}})
  set(false_alarms "")
  foreach(line IN LISTS ${reported_list})
    list(FIND missed "${line}" at)
    if(at EQUAL -1)
      list(APPEND false_alarms "${line}")
    else()
      list(REMOVE_AT missed ${at})
    endif()
  endforeach()
  if(missed OR false_alarms)
    list(JOIN missed "\n  " missed_text)
    list(JOIN false_alarms "\n  " false_alarm_text)
    message(FATAL_ERROR "the ${check}'s report differs from what was planted\n"
                        "missed:\n  ${missed_text}\nreported but not planted (or twice):\n  ${false_alarm_text}\n"
                        "its output:\n${output}")
  endif()
endfunction()
