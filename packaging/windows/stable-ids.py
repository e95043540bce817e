#!/usr/bin/env python3
"""Numbers the folders of wixl-heat's file list in their order (wixl-heat draws their ids at
random), so that the same files give the same MSI bytes.

    wixl-heat ... | stable-ids.py > files.wxs
"""

import re
import sys

count = 0


def number(match):
    global count
    count += 1
    return f'Id="folder{count}"'


sys.stdout.write(re.sub(r'Id="dir[0-9A-Fa-f]+"', number, sys.stdin.read()))
