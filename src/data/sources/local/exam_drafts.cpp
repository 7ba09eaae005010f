#include "data/sources/local/exam_drafts.h"

#include "data/sources/local/cache_helper.h"

#include <nlohmann/json.hpp>

namespace {
using json = nlohmann::json;

const QString kDraftsKey = QStringLiteral("examDrafts");

// [{"e": exam id, "c": [[question id, answer id], ...]}, ...], the most recent last.
json loadDrafts()
{
    const QVariant stored = CacheHelper::loadData(kDraftsKey);
    if (stored.typeId() != QMetaType::QString)
        return json::array();
    json list = json::parse(stored.toString().toStdString(), nullptr, false);
    if (!list.is_array())
        return json::array();
    json kept = json::array();
    for (json& entry : list)
        if (entry.is_object() && entry.value("e", json()).is_string() && entry.value("c", json()).is_array())
            kept.push_back(std::move(entry));
    return kept;
}

void storeDrafts(const json& list)
{
    if (list.empty())
        CacheHelper::removeData(kDraftsKey);
    else
        CacheHelper::saveData(kDraftsKey, QString::fromStdString(list.dump()));
}

bool eraseExam(json& list, const std::string& examId)
{
    const std::size_t before = list.size();
    for (auto it = list.begin(); it != list.end();)
        it = (*it)["e"] == examId ? list.erase(it) : it + 1;
    return list.size() != before;
}
} // namespace

std::vector<ExamDrafts::Choice> ExamDrafts::choices(const QString& examId)
{
    std::vector<Choice> out;
    const std::string id = examId.toStdString();
    for (const json& entry : loadDrafts()) {
        if (entry["e"] != id)
            continue;
        for (const json& c : entry["c"])
            if (c.is_array() && c.size() == 2 && c[0].is_number_integer() && c[1].is_number_integer())
                out.emplace_back(c[0].get<std::int64_t>(), c[1].get<std::int64_t>());
        break;
    }
    return out;
}

void ExamDrafts::keep(const QString& examId, const std::vector<Choice>& choices)
{
    if (examId.isEmpty())
        return;
    json list = loadDrafts();
    const std::string id = examId.toStdString();
    eraseExam(list, id);
    if (!choices.empty()) {
        json kept = json::array();
        for (const auto& [question, answer] : choices)
            kept.push_back(json::array({ question, answer }));
        list.push_back(json { { "e", id }, { "c", std::move(kept) } });
        while (list.size() > static_cast<std::size_t>(limit))
            list.erase(list.begin());
    }
    storeDrafts(list);
}

void ExamDrafts::forget(const QString& examId)
{
    json list = loadDrafts();
    if (eraseExam(list, examId.toStdString()))
        storeDrafts(list);
}
