#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class CustomText;

// One category tile of the home row: a small picture tile (the category icon when there is no
// picture, while it loads and when it fails) and the name below it.
class NewCategoryItem : public QWidget
{
    Q_OBJECT
public:
    NewCategoryItem(const QString& name, const std::optional<QString>& pictureUrl,
                    std::function<void()> onTap, QWidget* parent = nullptr);

    QString nameText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CustomText* m_name = nullptr;
};
