#include "app/UVisual.h"

#include "bills/UFrmLetras.h"
#include "data/UdataModule.h"
#include "dataset/DataSource.h"

namespace {

// Releases a bookmark however the pick ends.
class HeldBookmark
{
public:
    explicit HeldBookmark(Dataset *dataset) : m_dataset(dataset), m_mark(dataset->bookmark()) {}
    ~HeldBookmark() { m_dataset->freeBookmark(m_mark); }
    HeldBookmark(const HeldBookmark &) = delete;
    HeldBookmark &operator=(const HeldBookmark &) = delete;

    void goBack() { m_dataset->gotoBookmark(m_mark); }

private:
    Dataset *m_dataset;
    QVariant m_mark;
};

} // namespace

// The picker moves the bills dataset itself; a pick that is not accepted goes
// back to the bill shown before.
void TfrmVestamar::SelectLetraExecute()
{
    TfrmSelectLetra picker(dm);
    HeldBookmark shown(dm->DataSourceLetra->dataset());
    if (!picker.Execute())
        shown.goBack();
}
