#include "domain/repo/general/general_repo.h"

#include "core/utils/utiles.h"
#include "data/endpoints/end_points.h"
#include "data/sources/api/dio_service.h"
#include "domain/repo/read_reply.h"

QCoro::Task<std::optional<SettingModel>> GeneralRepo::getSetting()
{
    const ApiResponse r = co_await Utiles::dio().getData(EndPoints::settings);
    co_return reply::record<SettingModel>(r, "settings body");
}

QCoro::Task<std::optional<bool>> GeneralRepo::isEnanbeld()
{
    const ApiResponse r = co_await Utiles::dio().getData(EndPoints::isEnabled);
    co_return reply::read(r, "is-enabled body", [](const ordered_json& body) {
        return json::flag(body, "is_enabled").value_or(true);
    });
}

QCoro::Task<std::optional<QString>> GeneralRepo::getId()
{
    const ApiResponse r = co_await Utiles::dio().postData(EndPoints::devices, Utiles::deviceInfo().toJson(),
                                                          { .multipart = true });
    // Without an identifier fit to keep and to send as a header the start-up cannot go on: the user
    // is told by the snack and the splash offers its retry.
    co_return reply::read(r, "devices body", [](const ordered_json& body) {
        QString id = reply::required(json::text(body, "id"), "id");
        if (!EndPoints::isPlainId(id))
            throw JsonTypeError("id", "a plain identifier");
        return id;
    });
}

QCoro::Task<std::optional<int>> GeneralRepo::contactUs(ContactUsDto dto)
{
    const ApiResponse r = co_await Utiles::dio().postData(EndPoints::contactUs, dto.toJson(),
                                                          { .multipart = true, .loading = true });
    co_return reply::statusCode(r);
}
