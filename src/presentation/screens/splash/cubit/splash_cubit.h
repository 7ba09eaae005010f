#pragma once

#include "core/utils/cubit.h"
#include "core/utils/holders.h"
#include "domain/models/settings/setting_model.h"
#include "presentation/screens/splash/cubit/splash_states.h"

#include <QCoro/QCoroTask>

#include <optional>

// The start-up sequence behind the splash page: device registration on the first start, settings
// and feature switch, the current user, incoming links, and the hand-over to the layout.
class SplashCubit : public Cubit<SplashStates>
{
    Q_OBJECT
public:
    explicit SplashCubit(QObject* parent = nullptr);

    static SplashCubit& get(const QObject* context) { return holders::of<SplashCubit>(context); }

    // The primary colour from the "app_color" setting: decimal digits, or hexadecimal digits after
    // 0x/0X, with an optional sign and surrounding blanks; the low 32 bits are the ARGB bytes as they
    // stand. Anything that does not parse (or a value beyond 64 bits) gives 0xff016241.
    static qint64 colorFromSetting(const QString& appColor);

    QCoro::Task<std::optional<SettingModel>> getSetting();
    // The whole start-up sequence.
    QCoro::Task<void> getId();
    // Loads the stored sign-in, then opens the layout after the splash delay or, when the
    // application was started by a link, at once with the link's page over it; later links are
    // handled for the rest of the process.
    void initDeepLinks();
    // Loads the stored token into memory; every start goes to the layout.
    QString navigateDirection();

    // Opens what the link leads to. A link whose path has fewer than two segments (no kind) is
    // ignored and yields false.
    static bool _handleAppLink(const QString& link);

    // The kind and code segments of a link: its last two path segments, decoded.
    struct LinkTarget
    {
        QString kind;
        QString code;
    };
    static std::optional<LinkTarget> linkTarget(const QString& link);

private:
    void _navigateToHome(const QString& route);
};
