#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Zududurovir Uvezazideve");
    QMainWindow window;
    window.setWindowTitle("Zududurovir Uvezazideve");
    window.showMaximized();
    return app.exec();
}
