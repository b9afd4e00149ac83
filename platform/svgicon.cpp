/*
 * Makes icons that are drawn from an SVG file at the pixel size asked for. The engine starts with
 * only a path; paint() and pixmap() both go through scaledPixmap(), which loads the file on first
 * need and keeps each rendered image for later calls.
 */
#include "platform/svgicon.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <memory>

namespace orvex {

namespace {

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
        // `size` is in logical units: 16x16 at a scale of 2 is rendered as 32x32 pixels.
        const QSize pixels = size * scale;
        const QString key =
            QStringLiteral("%1x%2/%3").arg(pixels.width()).arg(pixels.height()).arg(int(mode));
        if (const auto it = m_cache.constFind(key); it != m_cache.constEnd())
            return *it;
        QPixmap result(pixels);
        result.fill(Qt::transparent);
        // An SVG that cannot be loaded gives a transparent image, which is cached like the others.
        if (renderer().isValid()) {
            QPainter painter(&result);
            renderer().render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
            if (mode == QIcon::Disabled) {
                // SourceIn keeps the drawing's shape and replaces its colours: an opaque pixel
                // becomes black with alpha 90, and a transparent one stays transparent.
                painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
                painter.fillRect(result.rect(), QColor(0, 0, 0, 90));
            }
        }
        result.setDevicePixelRatio(scale);
        m_cache.insert(key, result);
        return result;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QString key() const override { return QStringLiteral("orvex-svg"); }
    // The copy gets only the path; it loads its own renderer and starts with an empty cache.
    QIconEngine *clone() const override { return new SvgIconEngine(m_path); }
    bool isNull() override { return !QFile::exists(m_path); }

private:
    QSvgRenderer &renderer()
    {
        if (!m_renderer)
            m_renderer = std::make_unique<QSvgRenderer>(m_path);
        return *m_renderer;
    }

    QString m_path;
    std::unique_ptr<QSvgRenderer> m_renderer;
    QHash<QString, QPixmap> m_cache;
};

} // namespace

QIcon svgIcon(const QString &resourcePath)
{
    // QIcon takes ownership of the engine.
    return QIcon(new SvgIconEngine(resourcePath));
}

} // namespace orvex
