#pragma once

#include <QWidget>

class CustomText;
class QAbstractButton;

// The bar of the transaction pages: the primary colour without a shadow, a white back arrow that
// forgets the loaded details before it closes the page, and the white title. The list page puts
// its tabs under it.
class TransactionsAppBar : public QWidget
{
    Q_OBJECT
public:
    TransactionsAppBar(const QString& title, QWidget* parent = nullptr);

    QString title() const;
    QAbstractButton* backButton() const { return m_back; }
    // A row under the title (the list's tabs); the bar grows to hold it.
    void addBottom(QWidget* bottom);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CustomText* m_title = nullptr;
    QAbstractButton* m_back = nullptr;
};
