/*
 * Copies whole blobs between a QByteArray and the database through the client library's segment
 * calls. Both functions open or create the blob on the caller's connection and transaction, then
 * hand its handle to a BlobGuard, which ends the blob if a check throws midway. On success they
 * close it themselves, so that a failing close is reported, and zero the handle to leave the guard
 * nothing to do.
 */
#include "fb/Blob.h"

#include "fb/Connection.h"
#include "fb/Error.h"
#include "fb/Transaction.h"

namespace fb {

namespace {
constexpr unsigned short kSegmentSize = 32768;

// Closes an open blob when reading or writing stops on an error.
class BlobGuard {
public:
    BlobGuard(const ClientApi &api, isc_blob_handle &handle, bool cancel) : api_(api), handle_(handle), cancel_(cancel) {}
    ~BlobGuard()
    {
        if (!handle_)
            return;
        // The status is dropped: this may run while an exception is unwinding, where a second
        // throw would end the process.
        ISC_STATUS_ARRAY status;
        // Cancelling discards a half-written blob; a blob being read only needs closing.
        if (cancel_)
            api_.cancel_blob(status, &handle_);
        else
            api_.close_blob(status, &handle_);
    }

private:
    const ClientApi &api_;
    // A reference, so the guard sees the caller zero the handle.
    isc_blob_handle &handle_;
    bool cancel_;
};
} // namespace

QByteArray readBlob(Connection &connection, Transaction &transaction, ISC_QUAD id)
{
    const ClientApi &api = connection.api();
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    api.open_blob2(status, connection.handle(), transaction.handle(), &blob, &id, 0, nullptr);
    check(api, status, "isc_open_blob2");
    BlobGuard guard(api, blob, false);

    QByteArray data;
    char segment[kSegmentSize];
    for (;;) {
        unsigned short length = 0;
        const ISC_STATUS result = api.get_segment(status, &blob, &length, kSegmentSize, segment);
        if (result == 0 || result == isc_segment) {
            // A full segment, or a part of a longer one: either way more may follow.
            data.append(segment, length);
            continue;
        }
        // The end of the blob arrives as a non-zero status, so it is caught before check() could
        // treat it as an error.
        if (result == isc_segstr_eof)
            break;
        check(api, status, "isc_get_segment");
        break;
    }
    api.close_blob(status, &blob);
    check(api, status, "isc_close_blob");
    blob = 0;
    return data;
}

ISC_QUAD writeBlob(Connection &connection, Transaction &transaction, const QByteArray &data)
{
    const ClientApi &api = connection.api();
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    api.create_blob2(status, connection.handle(), transaction.handle(), &blob, &id, 0, nullptr);
    check(api, status, "isc_create_blob2");
    BlobGuard guard(api, blob, true);

    // 70000 bytes go out as segments of 32768, 32768 and 4464. Empty data skips the loop and
    // yields the id of an empty blob.
    for (qsizetype offset = 0; offset < data.size(); offset += kSegmentSize) {
        const auto length = static_cast<unsigned short>(std::min<qsizetype>(kSegmentSize, data.size() - offset));
        api.put_segment(status, &blob, length, data.constData() + offset);
        check(api, status, "isc_put_segment");
    }
    api.close_blob(status, &blob);
    check(api, status, "isc_close_blob");
    blob = 0;
    return id;
}

} // namespace fb
