#pragma once
// Reads what can still be read from a JSON object that Qt's parser refuses as
// a whole.
#include <QByteArray>
#include <QJsonObject>

#include <optional>

namespace platform::defaults {

// The members of the top-level object of `bytes` whose values Qt can hold,
// when `bytes` is valid JSON (RFC 8259, UTF-8) with an object at the top. Qt
// refuses a whole document for one value it cannot hold, such as the number
// 1e400, though the document is valid; the other members stay readable here.
// None when the text is not valid JSON, its top is not an object, or it nests
// deeper than any settings file would.
std::optional<QJsonObject> readableMembers(const QByteArray& bytes);

} // namespace platform::defaults
