// Renders the application icon from its SVG at build time, for packaging:
//
//   orv_icon_renderer png SVG OUT_DIR NAME SIZE...   writes OUT_DIR/SIZExSIZE/apps/NAME.png
//   orv_icon_renderer ico SVG OUT.ico SIZE...        writes one icon file with every size

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdio>

namespace {

// Draws the SVG scaled to fill a size by size square on a transparent premultiplied canvas; the
// painter is ended so the image is complete when returned.
QImage render(QSvgRenderer& svg, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    svg.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return image;
}

// Encodes the image as PNG bytes in memory, without going through a file.
QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Writes the value little-endian whatever the host byte order, as the icon file format stores its
// integers.
void putLe16(QByteArray& out, quint16 v) {
    const quint16 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 2);
}

// Four-byte counterpart of putLe16.
void putLe32(QByteArray& out, quint32 v) {
    const quint32 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

// An icon file whose images are stored as PNG, which every current Windows
// resource compiler and shell accept.
QByteArray iconFile(QSvgRenderer& svg, const QList<int>& sizes) {
    QList<QByteArray> images;
    for (int size : sizes)
        images.append(png(render(svg, size)));
    QByteArray out;
    // Six-byte header: a reserved zero, type 1 for an icon, then the number of images.
    putLe16(out, 0);
    putLe16(out, 1);
    putLe16(out, static_cast<quint16>(sizes.size()));
    // Image data starts after the header and one 16-byte directory entry per size; with three
    // sizes the first image sits at 6 + 48 = 54.
    quint32 offset = 6 + 16 * static_cast<quint32>(sizes.size());
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const int size = sizes[i];
        // Width and height are single bytes, so 256 or more is written as 0; a size of 300 would
        // also be recorded as 0.
        out.append(static_cast<char>(size >= 256 ? 0 : size));
        out.append(static_cast<char>(size >= 256 ? 0 : size));
        // Palette colour count and a reserved byte, both zero.
        out.append('\0');
        out.append('\0');
        // One colour plane and 32 bits per pixel.
        putLe16(out, 1);
        putLe16(out, 32);
        putLe32(out, static_cast<quint32>(images[i].size()));
        putLe32(out, offset);
        // Images are stored back to back in directory order, which the append loop below keeps.
        offset += static_cast<quint32>(images[i].size());
    }
    for (const QByteArray& image : images)
        out.append(image);
    return out;
}

bool write(const QString& file, const QByteArray& bytes) {
    // The parent directories are created first so OUT_DIR/SIZExSIZE/apps paths can be written; a
    // short write counts as failure.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

int usage() {
    std::fputs(
        "usage: orv_icon_renderer png SVG OUT_DIR NAME SIZE...\n"
        "       orv_icon_renderer ico SVG OUT.ico SIZE...\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets rendering run where no display is available.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Four arguments is the least either mode can use: the mode, the SVG, a target and, for ico,
    // one size.
    if (args.size() < 4) return usage();
    const QString mode = args[0];
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "orv_icon_renderer: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    // Sizes follow NAME in png mode and OUT.ico otherwise; an unknown mode is read from index 3
    // and rejected only after its sizes are checked.
    const qsizetype firstSize = mode == "png" ? 4 : 3;
    QList<int> sizes;
    for (qsizetype i = firstSize; i < args.size(); ++i) {
        bool ok = false;
        const int size = args[i].toInt(&ok);
        // Any non-number, or a size outside 1 to 1024, ends the run with usage status 2.
        if (!ok || size < 1 || size > 1024) return usage();
        sizes.append(size);
    }
    if (sizes.isEmpty()) return usage();

    if (mode == "png") {
        for (int size : sizes) {
            const QString file = QStringLiteral("%1/%2x%2/apps/%3.png").arg(args[2]).arg(size).arg(args[3]);
            if (!write(file, png(render(svg, size)))) {
                std::fprintf(stderr, "orv_icon_renderer: cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
        return 0;
    }
    if (mode == "ico") {
        if (!write(args[2], iconFile(svg, sizes))) {
            std::fprintf(stderr, "orv_icon_renderer: cannot write %s\n", qPrintable(args[2]));
            return 1;
        }
        return 0;
    }
    return usage();
}
