#pragma once

#include <QWidget>

class CustomText;
class HomeLayoutCubit;
class NetworkImagesWidgets;
class QAbstractButton;
class QHBoxLayout;

// The layout's top bar: a greeting with the user's name and a line inviting to search; for a
// signed-in user, the notifications button and the avatar at the far end.
class CustomAppBar : public QWidget
{
    Q_OBJECT
public:
    explicit CustomAppBar(HomeLayoutCubit& cubit, QWidget* parent = nullptr);

    // Follows the sign-in token and the user record of the moment.
    void rebuild();

protected:
    // A layout uncovered again (after a sign-out or an account deletion above it) shows the
    // sign-in as it is now.
    void showEvent(QShowEvent* event) override;

private:
    HomeLayoutCubit& m_cubit;
    CustomText* m_greeting = nullptr;
    QWidget* m_signedInArea = nullptr;
    QAbstractButton* m_bell = nullptr;
    NetworkImagesWidgets* m_avatar = nullptr;
};
