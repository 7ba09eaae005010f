#pragma once

#include <QWidget>

class SplashCubit;

// The first route: the academy's logo in the middle of a white page while its own start-up holder
// prepares the client and hands over to the layout (or to the page of the starting link).
class SplashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* parent = nullptr);
    ~SplashScreen() override;

    SplashCubit* cubit() const { return m_cubit; }

private:
    SplashCubit* m_cubit;
};
