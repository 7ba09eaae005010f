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
    void setTitle(const QString& title);
    // The title's text view, for pages that style it their own way.
    CustomText* titleText() const { return m_title; }
    QAbstractButton* backButton() const { return m_back; }
    // A bar of another colour (the black bar of the video page): its background, and the colour of
    // its title and back arrow.
    void setColors(const QColor& background, const QColor& foreground);

private:
    CustomText* m_title = nullptr;
    QAbstractButton* m_back = nullptr;
};
