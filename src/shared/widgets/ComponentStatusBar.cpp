#include "shared/widgets/ComponentStatusBar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QStyleOptionFrame>

namespace {

// Assistive technology takes the bar for what it is, as it takes Qt's own
// status bar: a status bar, not a plain pane.
QAccessibleInterface* StatusBarAccessible(const QString& ClassName, QObject* Object)
{
    if (ClassName != QLatin1String("TComponentStatusBar") || !Object || !Object->isWidgetType()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(Object), QAccessible::StatusBar);
}

} // namespace

TComponentStatusBar::TComponentStatusBar(QWidget* Parent) : QWidget(Parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(StatusBarAccessible);
        return true;
    }();
    (void)installed;
    setAutoFillBackground(true);
}

void TComponentStatusBar::SetPanelWidths(std::vector<int> Widths)
{
    FWidths = std::move(Widths);
    update();
}

void TComponentStatusBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    int x = 0;
    for (size_t i = 0; i < FWidths.size(); ++i) {
        const bool last = i + 1 == FWidths.size();
        const int w = last ? std::max(0, width() - x) : FWidths[i];
        // A sunken frame per panel, two pixels apart.
        const QRect r(x, 2, std::max(0, w - 2), std::max(0, height() - 3));
        p.setPen(shadow);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(light);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        x += w;
    }
}
