// Draws the Windows program's pictures with the Linux program's own painting code, so both
// front ends show the same ones, into the files the Windows resource script embeds:
//   kelvane.ico   the program's icon, the emblem at 16 to 256 pixels
//   tray.ico      the tray picture (picture 12 of the image list) at 16 to 32 pixels
//   pictures.bmp  the 26 menu pictures side by side, 416 x 16, 32 bits, premultiplied alpha
//   splash.bmp    the splash picture, 401 x 337, 24 bits
//   emblem.bmp    the About page's emblem, 33 x 33, 32 bits, premultiplied alpha
//   alarm.bmp     the alert window's alarm clock, 33 x 33, 32 bits, premultiplied alpha
//   palette.bmp   the Skin Changer's picture, 41 x 41, 32 bits, premultiplied alpha
//
//   kelvane_render_pictures DIR

#include "AlertWindow.h"
#include "Emblem.h"
#include "ImageList.h"
#include "SkinChangerPage.h"
#include "SplashWindow.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <cstdio>

namespace {

void put16(QByteArray& out, quint16 value) {
    const quint16 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), 2);
}

void put32(QByteArray& out, quint32 value) {
    const quint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

// BITMAPINFOHEADER and the rows bottom-up, 24 or 32 bits a pixel.
QByteArray dibBits(const QImage& image, int bits, int headerHeight) {
    QByteArray out;
    put32(out, 40);
    put32(out, static_cast<quint32>(image.width()));
    put32(out, static_cast<quint32>(headerHeight));
    put16(out, 1);
    put16(out, static_cast<quint16>(bits));
    put32(out, 0); // BI_RGB
    put32(out, 0);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    const int stride = ((image.width() * bits / 8) + 3) & ~3;
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            row.append(static_cast<char>(qBlue(pixel)));
            row.append(static_cast<char>(qGreen(pixel)));
            row.append(static_cast<char>(qRed(pixel)));
            if (bits == 32)
                row.append(static_cast<char>(qAlpha(pixel)));
        }
        row.append(QByteArray(stride - row.size(), '\0'));
        out.append(row);
    }
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// A .bmp file; `premultiplied` keeps 32-bit pixels as AlphaBlend and menus take them.
bool writeBmp(const QString& path, const QImage& picture, bool alpha) {
    const QImage image =
        picture.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // pixel() of a premultiplied image gives straight colours again: read the raw values.
    QImage raw = image;
    if (alpha)
        raw.reinterpretAsFormat(QImage::Format_ARGB32);
    const QByteArray dib = dibBits(raw, alpha ? 32 : 24, image.height());
    QByteArray out("BM");
    put32(out, static_cast<quint32>(14 + dib.size()));
    put32(out, 0);
    put32(out, 14 + 40);
    return writeFile(path, out + dib);
}

// An icon entry in the BMP form: the colour rows (straight alpha) and an AND mask of zeros.
QByteArray iconEntry(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    QByteArray out = dibBits(image, 32, image.height() * 2);
    const int maskStride = ((image.width() + 31) / 32) * 4;
    out.append(QByteArray(maskStride * image.height(), '\0'));
    return out;
}

QByteArray pngEntry(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// 256 pixels as PNG, as Windows Vista and later read it; smaller ones as bitmaps.
bool writeIco(const QString& path, const QList<QImage>& images) {
    QList<QByteArray> entries;
    for (const QImage& image : images)
        entries << (image.width() >= 256 ? pngEntry(image) : iconEntry(image));
    QByteArray out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<quint16>(images.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (int i = 0; i < images.size(); ++i) {
        const int size = images[i].width();
        out.append(static_cast<char>(size >= 256 ? 0 : size));
        out.append(static_cast<char>(size >= 256 ? 0 : size));
        out.append('\0');
        out.append('\0');
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<quint32>(entries[i].size()));
        put32(out, offset);
        offset += static_cast<quint32>(entries[i].size());
    }
    for (const QByteArray& entry : entries)
        out.append(entry);
    return writeFile(path, out);
}

QImage transparent(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage emblemAt(int size) {
    QImage image = transparent(size, size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    kelvane::paintEmblem(painter, QRectF(0, 0, size, size));
    return image;
}

QImage trayAt(int size) {
    QImage image = transparent(size, size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 16.0, size / 16.0);
    kelvane::ImageList::paint(painter, 12);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');

    QImage strip = transparent(kelvane::ImageList::kCount * kelvane::ImageList::kSize,
                               kelvane::ImageList::kSize);
    {
        QPainter painter(&strip);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < kelvane::ImageList::kCount; ++i) {
            painter.save();
            painter.translate(i * kelvane::ImageList::kSize, 0);
            kelvane::ImageList::paint(painter, i);
            painter.restore();
        }
    }
    const bool ok = writeIco(dir + QStringLiteral("kelvane.ico"),
                             {emblemAt(16), emblemAt(24), emblemAt(32), emblemAt(48), emblemAt(64),
                              emblemAt(256)}) &&
                    writeIco(dir + QStringLiteral("tray.ico"),
                             {trayAt(16), trayAt(20), trayAt(24), trayAt(32)}) &&
                    writeBmp(dir + QStringLiteral("pictures.bmp"), strip, true) &&
                    writeBmp(dir + QStringLiteral("splash.bmp"),
                             kelvane::SplashWindow::picture().toImage(), false) &&
                    writeBmp(dir + QStringLiteral("emblem.bmp"), emblemAt(33), true) &&
                    writeBmp(dir + QStringLiteral("alarm.bmp"),
                             kelvane::AlertWindow::picture().toImage(), true) &&
                    writeBmp(dir + QStringLiteral("palette.bmp"),
                             kelvane::SkinChangerPage::picture().toImage(), true);
    return ok ? 0 : 1;
}
