// tests/main/maintenance/StopRunTest.cpp — "Sair" in the middle of a backup, on the service road and
// on gbak's: the run stops there and then (the server's work ends with it), the log says the user
// stopped it and no error box does, the file written in part is gone, and the dialog closes once
// the run has ended.
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "Clock.h"
#include "MaintenanceFixture.h"
#include "PxoTransaction.h"
#include "bsGrid.h"
#include "uBackupDAC.h"

class StopRun : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        if (HasFailure()) return;
        // A database whose backup takes long enough to be stopped half-way.
        FSource = ServerPath("grande.fdb");
        fbtest::CopyScriptedDatabase({}, FSource);
        fbtest::Attachment a = fbtest::ServerAttach(FSource);
        fbtest::ExecSQL(*a.tr, "create table LINHAS (ID integer, TEXTO varchar(400))");
        a.tr->Commit();
        fbtest::ExecSQL(*a.tr,
                        "execute block as declare i integer = 0; begin while (i < 60000) do begin "
                        "insert into LINHAS values (:i, lpad('', 390, 'x') || :i); i = i + 1; end end");
        a.tr->Commit();
    }
    // Attachments of services (no remote process) on the source, as another program sees them.
    qint64 ServiceAttachments() {
        fbtest::Attachment a = fbtest::ServerAttach(FSource);
        return fbtest::QueryInteger(*a.tr,
                                    "select count(*) from mon$attachments where mon$system_flag = 0 "
                                    "and mon$remote_pid is null and mon$attachment_id <> current_connection");
    }
    QString FSource;
};

TEST_F(StopRun, SairStopsABackupHalfWayOnEachRoad) {
    const ScopedClock clock(kWhen);
    const struct {
        const char* what;
        Road road;
    } cases[] = {
        {"service", Road::Service}, {"gbak", Road::Gbak}, {"gbak through the services manager", Road::GbakService}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString backup = ServerPath(QString("grande-%1.fbk").arg(int(c.road)));
        Register("Grande", FSource, backup + "|");
        const QByteArray config = ConfigBytes();
        TfBackupDAC form(FDm);
        Show(form);
        ClickAlias(form, "Grande");
        TakeRoad(form, c.road);
        // Sair as the backup is under way: its file is there.
        bool executarWhileRunning = true;
        QTimer underWay;
        QObject::connect(&underWay, &QTimer::timeout, [&] {
            if (!QFileInfo::exists(backup)) return;
            underWay.stop();
            executarWhileRunning = form.findChild<QPushButton*>("btnExecutar")->isEnabled();
            QTest::mouseClick(form.findChild<QPushButton*>("btnSair"), Qt::LeftButton);
        });
        underWay.start(10);
        Click(form, "btnExecutar");
        underWay.stop();
        EXPECT_FALSE(executarWhileRunning);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(Shown(), QStringList());
        const QStringList log = Log(form);
        EXPECT_TRUE(log.contains(QString::fromUtf8("Operação interrompida a pedido do usuário.")))
            << log.join('\n').toStdString();
        EXPECT_EQ(LastLine(form), "Backup interrompido (" + kStamp + ").");
        EXPECT_FALSE(QFileInfo::exists(backup));
        EXPECT_EQ(ConfigBytes(), config);
        // The server's part ends with it: no service is left attached to the database.
        for (int i = 0; i < 100 && ServiceAttachments() > 0; ++i) QTest::qWait(50);
        EXPECT_EQ(ServiceAttachments(), 0);
    }
}
