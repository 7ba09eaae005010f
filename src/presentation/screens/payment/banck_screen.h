#pragma once

#include <QWidget>

class AppBarWidget;
class LoadingAndError;
class SplashCubit;

// The page behind "/banckScreen": the academy's bank account for a payment by transfer. It asks
// for the settings again with a settings holder of its own (closed with the page) and shows the
// bank fields of the settings it got; the account number can be copied. No page opens it today;
// it is reached by its route name.
class BanckScreen : public QWidget
{
    Q_OBJECT
public:
    explicit BanckScreen(QWidget* parent = nullptr);
    ~BanckScreen() override;

    SplashCubit* cubit() const { return m_cubit; }
    AppBarWidget* appBar() const { return m_bar; }
    LoadingAndError* area() const { return m_area; }

    // Puts the account number on the clipboard and says so.
    static void copyAccountNumber(const QString& number);

private:
    void onState();
    void rebuildRows();

    SplashCubit* m_cubit = nullptr;
    AppBarWidget* m_bar = nullptr;
    LoadingAndError* m_area = nullptr;
    QWidget* m_rows = nullptr;
};
