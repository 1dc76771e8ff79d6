// tests/editors/template/ViewerFixture.h — what the viewer tests stand on: the form fixture, and a
// caller's rows read on the program's connection under a data source and a grid, as the editors hand
// them to a viewer.
#pragma once
#include "DataSource.h"
#include "FormFixture.h"
#include "PxoQuery.h"
#include "bzDBGrid.h"

class ViewerTest : public FormFixture {
protected:
    // Connects to the fixture database the test made, and opens the select's rows.
    void OpenRows(const QString& select) {
        Connect();
        FRows.SetDatabase(&FDm.PxoDatabase);
        FRows.SetTransaction(&FDm.PxoTransaction);
        FRows.SetSQL({select});
        FRows.Open();
        FSource.SetDataSet(&FRows);
        FGrid.SetDataSource(&FSource);
    }
    void TearDown() override {
        FRows.Close();
        FormFixture::TearDown();
    }

    TPxoQuery FRows;
    TDataSource FSource;
    TbzDBGrid FGrid;
};
