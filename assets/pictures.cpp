/*
 * Turns a named SVG resource into a pixmap at a requested logical size, rendered at the
 * application's device pixel ratio and kept in the global QPixmapCache under a key made of name,
 * size and ratio. The cursor and icon helpers go through that one call, so they share its cache
 * and its handling of a missing picture.
 */
#include "assets/pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmapCache>
#include <QSet>
#include <QSvgRenderer>

namespace {

Q_LOGGING_CATEGORY(lc_pictures, "digitroad.pictures")

QString resource_path(QString name)
{
    // A trailing ".svg" is dropped, so "plate" and "plate.svg" resolve to the same resource path.
    if (name.endsWith(QLatin1String(".svg")))
        name.chop(4);
    return QStringLiteral(":/pictures/%1.svg").arg(name);
}

qreal device_pixel_ratio()
{
    // Without a QGuiApplication, whether a bare QCoreApplication or none at all, there is no
    // screen to ask, so the ratio is taken as 1.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? qApp->devicePixelRatio()
                                                                        : 1.0;
}

} // namespace

QPixmap picture(const QString& name, QSize size)
{
    if (size.isEmpty())
        return {};
    const qreal dpr = device_pixel_ratio();
    const QString key = QStringLiteral("digitroad:%1:%2x%3@%4")
                            .arg(name)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(dpr);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;

    // Checked first: QSvgRenderer would add a warning of its own on every call.
    const QString path = resource_path(name);
    if (!QFile::exists(path)) {
        // Warn once per name: a screen may ask for the same missing picture
        // on every paint.
        static QSet<QString> warned;
        if (!warned.contains(name)) {
            warned.insert(name);
            qCWarning(lc_pictures, "no picture named \"%s\"", qPrintable(name));
        }
        return {};
    }
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    // The buffer holds size times the ratio in device pixels, for example 64 x 64 for 32 x 32 at
    // ratio 2, while the ratio set on it makes it lay out at 32 x 32.
    pixmap = QPixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QCursor hand_pointer()
{
    // The fingertip of the 32 x 32 drawing sits at (11, 1).
    const QPixmap hand = picture(QStringLiteral("hand_pointer"), QSize(32, 32));
    if (hand.isNull())
        return QCursor(Qt::PointingHandCursor);
    return QCursor(hand, 11, 1);
}

QIcon app_icon()
{
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(picture(QStringLiteral("app_icon"), QSize(side, side)));
    return icon;
}
