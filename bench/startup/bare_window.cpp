// The reference: a Qt program that shows an empty maximised window and ends once it is shown.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow janela;
    janela.setWindowTitle("vazia");
    janela.showMaximized();
    QTimer::singleShot(0, &app, [] { QApplication::exit(0); });
    return app.exec();
}
