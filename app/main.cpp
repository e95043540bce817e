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

int main(int argc, char** argv)
{
    std::unique_ptr<Application> application;
    {
        DisplayGuard guard;
        application = std::make_unique<Application>(argc, argv);
    }
    const ui::GlProbe gl;
    if (!gl.isUsable())
        return application->refuseToStart(gl.problem());

    TForm2 window;
    window.setMaximumPixels(gl.maximumPixels());
    Form2 = &window;
    window.show();
    const int code = application->exec();
    Form2 = nullptr;
    return code;
}
