// TQ_Main: the program's entry point. Start-up and exit are the application object's; a failed
// start-up ends the program with exit code 1 (a refused second instance with 0).

#include "app/CTQ_MainApp.h"
#include "app/AppGlobals.h"
#include "editor/QtMessageService.h"
#include "platform/HeapSettings.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    HeapSettings::KeepFreedMemory();
    QApplication application(argc, argv);
    QApplication::setApplicationName("TQ_Main");
    // Qt's own texts in Chinese, as the users' system showed them; without the translation
    // package they stay English.
    CTQ_MainApp::InstallQtTranslations();
    QtMessageService messages;
    CTQ_MainApp app(messages);
    QStringList args = QApplication::arguments();
    args.removeFirst();
    if (!app.InitInstance(args)) {
        app.ExitInstance();
        // A second instance ends normally, at once.
        return g_bSecondInstance ? 0 : 1;
    }
    if (app.IsEmbedded()) {
        // No automation client can reach this program, so a hidden server would wait forever.
        std::fputs("TQ_Main: started for automation; no automation clients are served, ending.\n", stderr);
        return app.ExitInstance();
    }
    const int code = application.exec();
    const int exitCode = app.ExitInstance();
    return code != 0 ? code : exitCode;
}
