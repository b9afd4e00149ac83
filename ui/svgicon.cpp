#include "ui/svgicon.h"

#include "icons/prerendered.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <optional>

namespace orvex {

namespace {

// The file name of a bundled picture (":/icons/BoldBtn.svg" -> "BoldBtn.svg"),
// or an empty view for any other path.
QStringView bundledFileName(const QString &path)
{
    static const QString prefix = QStringLiteral(":/icons/");
    if (!path.startsWith(prefix))
        return {};
    return QStringView(path).mid(prefix.size());
}

class SvgIconEngine : public QIconEngine
{
public:
    explicit SvgIconEngine(const QString &path) : m_path(path) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap image = scaledPixmap(rect.size(), mode, state, ratio);
        painter->drawPixmap(rect, image);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        const QSize pixels = size * scale;
        const QString key =
            QStringLiteral("%1x%2/%3").arg(pixels.width()).arg(pixels.height()).arg(int(mode));
        if (const auto it = m_cache.constFind(key); it != m_cache.constEnd())
            return *it;
        QImage image = drawn(pixels);
        if (mode == QIcon::Disabled && !image.isNull()) {
            QPainter painter(&image);
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), QColor(0, 0, 0, 90));
        }
        QPixmap result = QPixmap::fromImage(std::move(image));
        result.setDevicePixelRatio(scale);
        m_cache.insert(key, result);
        return result;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QString key() const override { return QStringLiteral("orvex-svg"); }
    QIconEngine *clone() const override { return new SvgIconEngine(m_path); }
    bool isNull() override
    {
        if (!m_exists)
            m_exists = hasPrerenderedIcon(bundledFileName(m_path)) || QFile::exists(m_path);
        return !*m_exists;
    }

private:
    // The picture at that size: drawn at build time when it was, else drawn
    // now from the SVG file, in the same way.
    QImage drawn(const QSize &pixels)
    {
        if (pixels.width() == pixels.height()) {
            if (const PrerenderedIcon *icon =
                    findPrerenderedIcon(bundledFileName(m_path), pixels.width())) {
                const QImage data(reinterpret_cast<const uchar *>(icon->pixels), icon->size,
                                  icon->size, QImage::Format_ARGB32_Premultiplied);
                return data.copy();
            }
        }
        // The SVG image plugin is loaded only now, so that a start-up that
        // shows only pictures drawn at build time never loads it.
        QImageReader reader(m_path, "svg");
        reader.setScaledSize(pixels);
        QImage image = reader.read();
        if (image.isNull()) {
            image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
        }
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    QString m_path;
    QHash<QString, QPixmap> m_cache;
    std::optional<bool> m_exists;
};

} // namespace

QIcon svgIcon(const QString &resourcePath)
{
    return QIcon(new SvgIconEngine(resourcePath));
}

} // namespace orvex
