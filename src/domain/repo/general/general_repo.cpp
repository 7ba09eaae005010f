#include "domain/repo/general/general_repo.h"

#include "core/utils/utiles.h"
#include "data/endpoints/end_points.h"
#include "data/sources/api/dio_service.h"

QCoro::Task<std::optional<SettingModel>> GeneralRepo::getSetting()
{
    const ApiResponse r = co_await Utiles::dio().getData(QStringLiteral("settings"));
    if (r.error || !r.response)
        co_return std::nullopt;
    try {
        SettingModel model = SettingModel::fromJson(r.response->data);
        Utiles::settingModel = model;
        co_return model;
    } catch (const JsonTypeError&) {
    } catch (const nlohmann::json::exception&) {
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<bool>> GeneralRepo::isEnanbeld()
{
    const ApiResponse r = co_await Utiles::dio().getData(QStringLiteral("is-enabled"));
    if (r.error || !r.response)
        co_return std::nullopt;
    try {
        const bool enabled = json::flag(json::object(r.response->data, "is-enabled body"), "is_enabled").value_or(true);
        Utiles::isEnabled = enabled;
        co_return enabled;
    } catch (const JsonTypeError&) {
    } catch (const nlohmann::json::exception&) {
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> GeneralRepo::getId()
{
    const ApiResponse r = co_await Utiles::dio().postData(QStringLiteral("devices"), Utiles::deviceInfo().toJson(), true,
                                                          false);
    if (r.error || !r.response)
        co_return std::nullopt;
    try {
        if (std::optional<QString> id = json::text(json::object(r.response->data, "devices body"), "id");
            id && EndPoints::isPlainId(*id))
            co_return id;
    } catch (const JsonTypeError&) {
    } catch (const nlohmann::json::exception&) {
    }
    // The server answered, but without an identifier fit to keep and to send as a header: the
    // start-up cannot go on, and the user is told why, as for any failed call.
    DioService::showUnexpectedReply();
    co_return std::nullopt;
}

QCoro::Task<std::optional<int>> GeneralRepo::contactUs(ContactUsDto dto)
{
    const ApiResponse r = co_await Utiles::dio().postData(QStringLiteral("contact-us"), dto.toJson(), true, true);
    if (r.error || !r.response)
        co_return std::nullopt;
    co_return r.response->statusCode;
}
