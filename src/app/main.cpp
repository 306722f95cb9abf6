#include "app/uquarvel.h"
#include "foundation/tools.h"

#include <QApplication>

int main(int argc, char **argv) {
    Tools::init();

    QApplication app(argc, argv);
    uquarvel::anwendung = new Tanwendung;
    uquarvel::anwendung->show();
    const int rc = app.exec();
    delete uquarvel::anwendung;
    return rc;
}
