// The program's entry: the application object, the main window created into Form2, the event
// loop until the window closes. Before the window exists, the display and the OpenGL driver are
// checked, so that a machine that cannot show the window gets a clear message rather than a
// crash or a black window.

#include "app/application.h"
#include "app/displayguard.h"
#include "app/tform2.h"
#include "app/unit2.h"
#include "ui/form/glprobe.h"

#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char** argv)
{
#ifdef __GLIBC__
    // Blocks from 128 KiB up (pictures, framebuffers of the software renderer) are mapped on
    // their own and given back to the system when freed. glibc raises that threshold each time
    // such a block is freed, after which pictures made and dropped frame after frame, on two
    // threads, stay in its heaps: the window then held 10 to 15 MB more at its peak.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    std::unique_ptr<Application> application;
    {
        DisplayGuard guard;
        application = std::make_unique<Application>(argc, argv);
    }
    ui::GlProbe gl;
    if (!gl.isUsable())
        return application->refuseToStart(gl.problem());

    TForm2 window;
    window.setMaximumPixels(gl.maximumPixels());
    gl.giveContextTo(window);
    Form2 = &window;
    window.show();
    const int code = application->exec();
    Form2 = nullptr;
    return code;
}
