#include "app/Application.h"
#include "app/MainUnit.h"
#include "app/SafetyCopies.h"
#include "app/Shell.h"
#include "data/Connection.h"

int main(int argc, char *argv[])
{
    tarvo::TApplication app(argc, argv);
    tarvo::TApplication::applyProgramFont();
    int code = 0;
    {
        // The store of the working folder.
        tarvo::Shell shell(tarvo::Connection::workingFolderStore());
        shell.mainWindow()->show();
        code = app.exec();
        // A copy of the store on every close; a failure is told, and the
        // program closes all the same.
        tarvo::safety::copyOnClose(shell.mainWindow(), shell.connection()->location());
    }
    return code;
}
