#pragma once

#include <QWidget>

class CustomText;
class QAbstractButton;

// The bar of the exam pages: 60 high on a very light grey, a black back arrow at the start that
// closes the page, and the title centred in black.
class AssignmentsAppBar : public QWidget
{
    Q_OBJECT
public:
    explicit AssignmentsAppBar(const QString& title, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    QAbstractButton* backButton() const { return m_back; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CustomText* m_title = nullptr;
    QAbstractButton* m_back = nullptr;
};
