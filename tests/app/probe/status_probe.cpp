// A test agent for the end-to-end tests, preloaded into the real program (LD_PRELOAD): every 100 ms it
// writes what the program shows into the file named by ORLM_PROBE_FILE, so that a test outside the
// process can read the status line. The program itself knows nothing of it.
//
// One line per visible top-level window: "window<TAB>title<TAB>x y width height" (Qt coordinates,
// frame included), and for those that take no input also "disabled<TAB>title"; one per visible label:
// "label<TAB>text"; one per visible text browser (the help) with the first line of what it shows:
// "browser<TAB>text"; one for the active window, if any: "active<TAB>title"; and, once the chart of the
// main window has shown its first frame (anything but the black background), "firstframe<TAB>t" with t
// the steady clock's nanoseconds (CLOCK_MONOTONIC, comparable with other processes), and from then on
// "chartpaints<TAB>n", the paint events of the chart since.
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

long long firstFrameAt = 0;
long chartPaints = -1; // counted from the first frame on

// Counts the chart's paint events: each is the chart's image put on the screen.
class PaintCounter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++chartPaints;
        return false;
    }
};

// The chart: the largest plain widget inside the main window.
QWidget* chartWidget()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top->windowTitle() != QStringLiteral("Orlamber"))
            continue;
        QWidget* best = nullptr;
        for (QWidget* child : top->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (qstrcmp(child->metaObject()->className(), "QWidget") != 0 || !child->isVisible())
                continue;
            if (!best || child->width() * child->height() > best->width() * best->height())
                best = child;
        }
        return best;
    }
    return nullptr;
}

// A drawn frame: mostly the black sky, with something on it. (Before its first frame the chart shows
// the frame's background colour.)
bool showsAFrame(QWidget* chart)
{
    const QImage image = chart->grab().toImage();
    long black = 0;
    long lit = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            ++((image.pixel(x, y) & 0xFFFFFF) == 0 ? black : lit);
    return lit > 50 && black > lit;
}

void writeSnapshot(const QString& path)
{
    QString text;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        const QRect g = w->frameGeometry();
        text += QStringLiteral("window\t%1\t%2 %3 %4 %5\n")
                    .arg(w->windowTitle())
                    .arg(g.x())
                    .arg(g.y())
                    .arg(g.width())
                    .arg(g.height());
        if (!w->isEnabled())
            text += QStringLiteral("disabled\t%1\n").arg(w->windowTitle());
    }
    for (QWidget* w : QApplication::allWidgets()) {
        if (auto* label = qobject_cast<QLabel*>(w); label && label->isVisible())
            text += QStringLiteral("label\t%1\n").arg(label->text());
        if (auto* browser = qobject_cast<QTextBrowser*>(w); browser && browser->isVisible())
            text += QStringLiteral("browser\t%1\n").arg(browser->document()->firstBlock().text());
    }
    if (QWidget* active = QApplication::activeWindow())
        text += QStringLiteral("active\t%1\n").arg(active->windowTitle());
    if (firstFrameAt != 0)
        text += QStringLiteral("firstframe\t%1\n").arg(firstFrameAt);
    if (chartPaints >= 0)
        text += QStringLiteral("chartpaints\t%1\n").arg(chartPaints);

    QFile out(path + QStringLiteral(".tmp"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    out.write(text.toUtf8());
    out.close();
    // rename(2) replaces the old snapshot at once: a reader never finds the file missing.
    std::rename(QFile::encodeName(path + QStringLiteral(".tmp")).constData(),
                QFile::encodeName(path).constData());
}

void startProbe()
{
    const char* path = std::getenv("ORLM_PROBE_FILE");
    if (!path || !*path)
        return;
    const QString file = QString::fromLocal8Bit(path);
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [file] { writeSnapshot(file); });
    timer->start(100);

    auto* watch = new QTimer(QCoreApplication::instance());
    QObject::connect(watch, &QTimer::timeout, [watch, file] {
        QWidget* chart = chartWidget();
        if (!chart || !showsAFrame(chart))
            return;
        firstFrameAt = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
        watch->stop();
        chartPaints = 0;
        chart->installEventFilter(new PaintCounter(chart));
        writeSnapshot(file);
    });
    watch->start(5);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
