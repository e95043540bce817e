// The program's entry: the application object, the main window created into Form2, the event
// loop until the window closes.

#include "app/application.h"
#include "app/tform2.h"
#include "app/unit2.h"

int main(int argc, char** argv)
{
    Application application(argc, argv);
    TForm2 window;
    Form2 = &window;
    window.show();
    const int code = application.exec();
    Form2 = nullptr;
    return code;
}
