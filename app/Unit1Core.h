// What the main window keeps of the core: its view of the widgets, the
// platform, and the commands themselves.
#pragma once

#include "QtScreen.h"
#include "Unit1.h"

#include "core/Window.h"

struct TForm1::Core {
    Core(TForm1& form, velmora::dialogs::Dialogs& dialogs);

    velmora::qt::QtField textField;
    velmora::qt::QtField codeField;
    velmora::qt::QtElement textCaption, textLatent, textHide, textShow;
    velmora::qt::QtElement codeCaption, codeLatent, codeHide, codeShow;
    velmora::qt::QtCheckBox lines;
    velmora::qt::QtPlatform platform;
    velmora::core::Window window;
};
