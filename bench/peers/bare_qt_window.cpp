// The floor of any Qt 6 Widgets program: a main window of the board's size with a menu bar and
// one painted widget, nothing else. Built and measured by bench/peers/run.sh. With --maximized
// it asks to be maximised, as Sumbrix's frame does: the floor of a Qt 6 window that fills a
// large screen.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

class Board : public QWidget {
public:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.fillRect(QRect(150, 115, 720, 130), m_flip ? Qt::darkRed : Qt::red);
        p.drawText(rect(), Qt::AlignCenter, "CARDS WITH BLACK NUMBERS ARE POSITIVE");
    }
    // A click changes the screen, so the click latency has something to see.
    void mousePressEvent(QMouseEvent*) override {
        m_flip = !m_flip;
        update();
    }

private:
    bool m_flip = false;
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("bare Qt 6 window");
    window.menuBar()->addMenu("&File")->addAction("E&xit", &app, &QApplication::quit);
    window.menuBar()->addMenu("&Help");
    window.setCentralWidget(new Board);
    window.resize(1020, 700);
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--maximized")) window.showMaximized();
    else window.show();
    return app.exec();
}
