// What the main window keeps of the core: its view of the widgets, the
// platform, and the commands themselves.
#pragma once

#include "MainWindow.h"
#include "QtScreen.h"

#include "core/Window.h"

struct MainWindow::Core {
    Core(MainWindow& owner, velmora::dialogs::Dialogs& dialogs);

    velmora::qt::QtField textAdapter;
    velmora::qt::QtField codeAdapter;
    velmora::qt::QtElement textCaption, textLatent, textHide, textShow;
    velmora::qt::QtElement codeCaption, codeLatent, codeHide, codeShow;
    velmora::qt::QtCheckBox lines;
    velmora::qt::QtPlatform platform;
    velmora::core::Window window;
};
