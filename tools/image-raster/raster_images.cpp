// Build step: draws each vector image once, at its own size, into a PNG of
// the same name. The app then reads plain pictures at start instead of
// parsing and drawing vector files (and loading the vector library) on the
// first screen. Drawn through the same reader the app used, so the pixels are
// the ones it showed before.
//
//   raster_images OUTPUT_DIR IMAGE.svg...
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Text inside an image needs the fonts, so a GUI application without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: raster_images OUTPUT_DIR IMAGE.svg...\n");
        return 2;
    }
    const QDir output(arguments.at(1));
    if (!output.exists() && !QDir().mkpath(output.path())) {
        std::fprintf(stderr, "raster_images: cannot make %s\n", qPrintable(output.path()));
        return 1;
    }
    for (const QString& input : arguments.mid(2)) {
        QImageReader reader(input, "svg");
        const QImage image = reader.read();
        if (image.isNull()) {
            std::fprintf(stderr, "raster_images: %s: %s\n", qPrintable(input), qPrintable(reader.errorString()));
            return 1;
        }
        const QString target = output.filePath(QFileInfo(input).completeBaseName() + QStringLiteral(".png"));
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "png") || !file.commit()) {
            std::fprintf(stderr, "raster_images: cannot write %s\n", qPrintable(target));
            return 1;
        }
    }
    return 0;
}
