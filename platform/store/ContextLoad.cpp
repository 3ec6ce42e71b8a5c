// Reading several entities ahead, side by side on read-only connections.
#include "platform/store/Context.h"

#include "platform/store/RowReading.h"
#include "platform/store/SharedJobs.h"

#include <QThreadPool>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace platform::store {

namespace {

// About this many rows make one job; a larger table is read in parts of
// neighbouring row ids, so that no one table holds the others up.
constexpr qint64 rowsPerJob = 512;

struct Job {
    int entity = 0;
    RowRange range;
    std::size_t expectedRows = 0;
    ReadRows rows;
    std::optional<StoreError> error;
};

} // namespace

Status Context::load(const QStringList& entityNames) {
    // The entities still to read, parents before their children.
    std::vector<int> order;
    std::vector<bool> listed(m_entities.size(), false);
    std::function<void(int)> add = [&](int index) {
        if (listed[size_t(index)] || m_entities[size_t(index)].loaded)
            return;
        listed[size_t(index)] = true;
        const Entity& entity = *m_schema.entities()[size_t(index)];
        for (int relationship : m_entities[size_t(index)].layout.foreignKeys)
            add(entity.relationships[size_t(relationship)].destinationIndex);
        order.push_back(index);
    };
    for (const QString& name : entityNames) {
        const int index = m_schema.entityIndex(name);
        if (index < 0)
            return StoreError{StoreError::Kind::invalidArgument,
                              QStringLiteral("The store has no entity %1.").arg(name)};
        add(index);
    }
    if (order.empty())
        return success();
    const auto oneByOne = [&]() -> Status {
        for (int index : order) {
            if (Status loaded = ensureLoaded(index); !loaded)
                return loaded;
        }
        return success();
    };
    if (m_database->isInMemory())
        return oneByOne();

    // Split each table by its row ids, which the store hands out densely. The
    // first and last parts reach to the ends of the range, so a row added
    // since the bounds were read is still read. The bounds come from a
    // reader, which the first part then reads with: the context's own
    // connection need not take its time to learn the schema.
    auto planner = m_database->takeReader();
    if (!planner)
        return oneByOne();
    std::vector<Job> jobs;
    std::vector<std::pair<std::size_t, std::size_t>> jobsOf(m_entities.size(), {0, 0});
    const int maxJobs = std::max(1, QThreadPool::globalInstance()->maxThreadCount());
    for (int index : order) {
        auto bounds = (*planner)->statement(m_entities[size_t(index)].layout.rowIdBoundsSql());
        const int code = bounds ? (*bounds)->step() : SQLITE_ERROR;
        if (code != SQLITE_ROW) {
            if (bounds)
                (*bounds)->reset();
            m_database->giveBackReader(std::move(*planner));
            return oneByOne();
        }
        Statement& query = **bounds;
        const bool empty = query.isNull(0);
        const qint64 first = empty ? 0 : query.integer(0);
        const qint64 last = empty ? 0 : query.integer(1);
        query.reset();
        // Ids out of the store's own pattern (a file changed by hand) are read whole.
        const bool dense = !empty && first > 0 && last >= first && last - first < rowsPerJob * maxJobs * 64;
        const qint64 span = dense ? last - first + 1 : 0;
        const qint64 parts = dense ? std::clamp<qint64>(span / rowsPerJob, 1, maxJobs) : 1;
        jobsOf[size_t(index)] = {jobs.size(), jobs.size() + size_t(parts)};
        for (qint64 part = 0; part < parts; ++part) {
            Job job;
            job.entity = index;
            job.expectedRows = std::size_t(span / parts);
            if (part > 0)
                job.range.first = first + span / parts * part;
            if (part + 1 < parts)
                job.range.last = first + span / parts * (part + 1) - 1;
            jobs.push_back(std::move(job));
        }
    }
    m_database->giveBackReader(std::move(*planner));

    runSharedJobs(int(jobs.size()), [&](int at) {
        Job& job = jobs[size_t(at)];
        const auto& entity = m_schema.entities()[size_t(job.entity)];
        const TableLayout& layout = m_entities[size_t(job.entity)].layout;
        auto reader = m_database->takeReader();
        if (!reader) {
            job.error = reader.error();
            return;
        }
        job.rows.objects.reserve(job.expectedRows);
        job.rows.parents.reserve(job.expectedRows * layout.foreignKeys.size());
        auto statement = (*reader)->statement(layout.selectRangeSql(*entity));
        if (statement) {
            (*statement)->bindInteger(1, job.range.first);
            (*statement)->bindInteger(2, job.range.last);
            if (Status read = readRows(**reader, **statement, entity, layout, this, job.rows); !read)
                job.error = read.error();
            else
                job.rows.indexByRowId();
        } else {
            job.error = statement.error();
        }
        m_database->giveBackReader(std::move(*reader));
    });

    // Join parents first. An entity with a part that could not be read on
    // the side is read again here, on the context's own connection.
    for (int index : order) {
        const auto [begin, end] = jobsOf[size_t(index)];
        const bool complete = std::none_of(jobs.begin() + std::ptrdiff_t(begin), jobs.begin() + std::ptrdiff_t(end),
                                           [](const Job& job) { return job.error.has_value(); });
        if (!complete) {
            if (Status loaded = ensureLoaded(index); !loaded)
                return loaded;
            continue;
        }
        ReadRows rows = std::move(jobs[begin].rows);
        for (std::size_t at = begin + 1; at < end; ++at) {
            rows.objects.insert(rows.objects.end(), std::make_move_iterator(jobs[at].rows.objects.begin()),
                                std::make_move_iterator(jobs[at].rows.objects.end()));
            rows.parents.insert(rows.parents.end(), jobs[at].rows.parents.begin(), jobs[at].rows.parents.end());
            auto& later = jobs[at].rows.byRowId;
            while (!later.empty())
                rows.byRowId.insert(rows.byRowId.end(), later.extract(later.begin()));
        }
        joinReadRows(index, std::move(rows));
    }
    return success();
}

} // namespace platform::store
