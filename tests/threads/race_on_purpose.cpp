// Races of ours made on purpose, one a run, named by the argument, for the
// thread checker to report (tests/threads/thread_checker_test.cpp). In each a
// thread of ours and the main thread use the same memory with nothing
// ordering the two, and one side passes through Qt or through the PDF
// writer's thread. The checker ends the program at its first report; a run
// that ends normally is a race it did not see.
//   image   a thread of ours writes into a QImage's pixels while Qt GUI
//           copies the image on the main thread
//   bytes   a thread of ours grows a QByteArray (Qt Core moves and frees its
//           bytes) while the main thread still reads them
//   pdf     a page handed to the PDF writer is changed by its caller while
//           the writer's own thread sets its text with Qt GUI's fonts
//   pooled  a task on Qt's thread pool sets a value that the main thread
//           reads without waiting for the task
// And one run without a race of ours, which must end normally:
//   segments  Qt GUI converts and scales a large image in segments on its
//             thread pool, whose hand-over the checker is told of
#include "platform/report/PdfWriter.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QThreadPool>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Each side of each race is a function of ours with a name of its own, which
// the report must name.
[[gnu::noinline]] void scribbleOnPixelsOnAThreadOfOurs(uchar* pixels, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        pixels[i] = uchar(i);
}

[[gnu::noinline]] void growBytesOnAThreadOfOurs(QByteArray* bytes)
{
    bytes->reserve(1 << 20);
}

[[gnu::noinline]] qsizetype sumBytesOnTheMainThreadOfOurs(const char* bytes, qsizetype n)
{
    qsizetype sum = 0;
    for (qsizetype i = 0; i < n; ++i)
        sum += bytes[i];
    return sum;
}

[[gnu::noinline]] void changeAPageAlreadyHandedOver(report::TextItem* text)
{
    text->firstToSet() = QStringLiteral("Ωμέγα Velvet, changed too late");
}

[[gnu::noinline]] void setOnAPooledThreadOfOurs(qsizetype* value)
{
    *value = 42;
}

[[gnu::noinline]] qsizetype readWhatThePoolSetTooEarly(const qsizetype* value)
{
    return *value;
}

qsizetype imageRace()
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(0);
    std::thread writer(scribbleOnPixelsOnAThreadOfOurs, image.bits(), image.sizeInBytes());
    const qsizetype seen = image.copy().sizeInBytes();
    writer.join();
    return seen;
}

qsizetype bytesRace()
{
    QByteArray bytes(4096, '\1');
    const char* before = bytes.constData();
    std::thread writer(growBytesOnAThreadOfOurs, &bytes);
    const qsizetype seen = sumBytesOnTheMainThreadOfOurs(before, 4096);
    writer.join();
    return seen;
}

qsizetype pdfRace()
{
    QTemporaryDir dir;
    report::PdfWriter writer(dir.filePath(QStringLiteral("race.pdf")), QStringLiteral("Race"));
    const auto style = std::make_shared<report::TextStyle>();
    style->object = QStringLiteral("txtName");
    style->font = {QStringLiteral("DejaVu Sans"), 10, false, false};
    style->lineHeight = 12;
    report::TextItem* first = nullptr;
    // A batch of pages goes over to the writer's thread at once.
    for (int n = 0; n < 8; ++n) {
        report::Page page;
        page.size = {612, 792};
        page.styles = style;
        report::TextItem text;
        text.style = style.get();
        text.rect = {72, 72, 300, 12};
        text.firstToSet() = QStringLiteral("Łódź Textiles, page %1").arg(n + 1);
        page.items.emplace_back(std::move(text));
        if (n == 0)
            first = &std::get<report::TextItem>(page.items.front()); // the items go over with their storage
        writer.addPage(std::move(page));
    }
    // Time for the writer's thread to take the batch: the change races with
    // its reading of the page whichever comes first, as long as the batch
    // was taken before the writer is finished.
    std::this_thread::sleep_for(1s);
    changeAPageAlreadyHandedOver(first);
    writer.finish();
    return 8;
}

qsizetype pooledRace()
{
    static qsizetype value = 0;
    QThreadPool::globalInstance()->start([] { setOnAPooledThreadOfOurs(&value); });
    // The task has long run, but nothing orders its write before this read.
    std::this_thread::sleep_for(500ms);
    const qsizetype seen = readWhatThePoolSetTooEarly(&value);
    QThreadPool::globalInstance()->waitForDone();
    return seen;
}

qsizetype segmentsWithoutARace()
{
    QImage image(1600, 1200, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    const QImage converted = image.convertToFormat(QImage::Format_RGB888);
    const QImage scaled = image.scaled(800, 600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return converted.sizeInBytes() + scaled.sizeInBytes();
}

} // namespace

int main(int argc, char** argv)
{
    const char* race = argc == 2 ? argv[1] : "";
    QGuiApplication application(argc, argv); // the writer's fonts need it
    qsizetype seen = -1;
    if (std::strcmp(race, "image") == 0)
        seen = imageRace();
    else if (std::strcmp(race, "bytes") == 0)
        seen = bytesRace();
    else if (std::strcmp(race, "pdf") == 0)
        seen = pdfRace();
    else if (std::strcmp(race, "pooled") == 0)
        seen = pooledRace();
    else if (std::strcmp(race, "segments") == 0)
        seen = segmentsWithoutARace();
    else {
        std::fprintf(stderr, "usage: %s image|bytes|pdf|pooled|segments\n", argv[0]);
        return 2;
    }
    std::printf("no race was reported (%lld)\n", static_cast<long long>(seen));
    return 0;
}
