#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class HomeLayoutCubit;
class QScrollArea;
class QVBoxLayout;

// The account hub behind "/userProfile": who is signed in (or the guest), a menu to every account
// and support page, the referral sheet, account deletion, and signing out or in. It keeps nothing
// of its own: each state of the layout holder rebuilds the body from the current user and token.
class UserProfileScreen : public QWidget
{
    Q_OBJECT
public:
    explicit UserProfileScreen(QWidget* parent = nullptr);

    // One menu row: a tinted square with the icon, the title (with a grey line under it when
    // `subtitle` is given) and a forward chevron; a tap anywhere on the row, or Enter or Space when
    // it has the focus, runs `onTap`. The title is near-black unless `textColor` is given.
    static QWidget* _buildModernMenuItem(const QString& title, const QString& iconName,
                                         const QColor& tileColor, const QColor& iconColor,
                                         std::function<void()> onTap, const QColor& textColor = QColor(),
                                         const QString& subtitle = QString());
    // The picture shown without a usable user picture: a white circle with a grey person.
    static QWidget* _buildDefaultAvatar(QWidget* parent = nullptr);
    // Opens the referral sheet for the holder's current user, as it is now.
    static void _showReferralBottomSheet(QWidget* context, HomeLayoutCubit& cubit);
    // A read-only value box; when `copyable` it carries a copy button at its trailing end.
    static QWidget* _buildCopyableField(bool copyable, const QString& text);
    // Puts `text` on the clipboard and confirms it with a success snack.
    static void _copyToClipboard(const QString& text);

protected:
    // Uncovered again after the sign-in changed above it (an account deleted, then the sign-in page
    // closed), the page shows the sign-in as it is now.
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* buildHeader(bool signedIn);
    void addMenu(QVBoxLayout* column, bool signedIn);
    void addClosingButtons(QVBoxLayout* column, bool signedIn);
    void openProfileEditing();
    void confirmAccountDeletion();

    HomeLayoutCubit& m_cubit;
    QScrollArea* m_scroll = nullptr;
    bool m_builtSignedIn = false;
};
