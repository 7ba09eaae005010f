#pragma once

#include <QAbstractButton>

#include <functional>

class QVariantAnimation;

// One round button of the bottom bar: the idle icon in grey, the selected icon in the primary
// colour, cross-faded when the selection changes. Screen readers meet it as a tab named `name`
// ("الرئيسية", "السلة", ...), selected while its page shows.
class ModernNavItem : public QAbstractButton
{
    Q_OBJECT
public:
    ModernNavItem(const QString& name, const QString& idleIcon, const QString& selectedIcon,
                  std::function<void()> onTap, bool selected, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // 0 shows the idle icon, 1 the selected one; in between while the cross-fade runs.
    qreal fadeProgress() const { return m_progress; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_idleIcon;
    QString m_selectedIcon;
    bool m_selected = false;
    qreal m_progress = 0;
    QVariantAnimation* m_fade = nullptr;
};
