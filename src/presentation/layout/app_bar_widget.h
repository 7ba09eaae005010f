#pragma once

#include <QWidget>

class CustomText;
class QAbstractButton;

// The plain bar of secondary pages: a back arrow that closes the page and the page's title.
class AppBarWidget : public QWidget
{
    Q_OBJECT
public:
    AppBarWidget(const QString& title, bool centerTitle, QWidget* parent = nullptr);

    QString title() const;
    QAbstractButton* backButton() const { return m_back; }

private:
    CustomText* m_title = nullptr;
    QAbstractButton* m_back = nullptr;
};
