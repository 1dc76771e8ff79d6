// Column properties, cast targets, array expansion and the select lists built from them.
#include <gtest/gtest.h>

#include "DataModuleFixture.h"
#include "PxoUtils.h"
#include "uFieldProperties.h"

// Each row gives GetCastTypeName a type, precision, subtype and scale, and the cast it must
// return; an empty cast means the column is selected unchanged. Traced from the rows: INT64 with
// subtype 1 and scale 2 gives NUMERIC(18,2), subtype 2 with precision 10 gives DECIMAL(10,2), and
// subtype 3 gives nothing. INT128, when cast, is held to 18 digits. DECFLOAT keeps its precision
// and always takes scale 4, so scale 7 still yields NUMERIC(34,4).
TEST(FieldProperties, CastTargets) {
    const struct {
        const char* type;
        qint16 precision, subtype, scale;
        const char* cast;
    } cases[] = {
        {"SHORT", 4, 1, 1, ""},
        {"LONG", 9, 1, 2, ""},
        {"DOUBLE", 0, 0, 0, ""},  // never cast: NUMERIC(18,4) would round it and overflow
        {"FLOAT", 0, 0, 0, ""},
        {"INT64", 0, 0, 0, "NUMERIC(18)"},
        {"INT64", 18, 0, 0, "NUMERIC(18)"},  // a computed BIGINT's precision
        {"INT64", 18, 1, 2, "NUMERIC(18,2)"},
        {"INT64", 10, 2, 2, "DECIMAL(10,2)"},
        {"INT64", 10, 3, 2, ""},
        {"INT128", 0, 0, 0, "NUMERIC(18)"},
        {"INT128", 38, 1, 4, "NUMERIC(18,4)"},
        {"INT128", 38, 2, 6, "DECIMAL(18,6)"},
        {"INT128", 38, 0, 0, ""},
        {"DECFLOAT(16)", 16, 0, 0, "NUMERIC(16,4)"},
        {"DECFLOAT(34)", 34, 0, 7, "NUMERIC(34,4)"},
        {"BOOLEAN", 0, 0, 0, "BOOLEAN"},
        {"TIME WITH TIMEZONE", 0, 0, 0, "TIME WITH TIME ZONE"},
        {"TIMESTAMP WITH TIMEZONE", 0, 0, 0, "TIMESTAMP WITH TIME ZONE"},
        {"VARYING", 0, 0, 0, ""},
        {"TIMESTAMP", 0, 0, 0, ""},
    };
    // INT64 and INT128 each appear in several rows, so the message carries the precision too, to
    // tell which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(GetCastTypeName(c.type, c.precision, c.subtype, c.scale), c.cast) << c.type << " " << c.precision;
}

// ArrayItems gives one select item per element, with the first index outermost: B over 0..1 and
// 1..2 gives B[0,1], B[0,2], B[1,1], B[1,2]. Plain items start with a blank and are joined by a
// comma and a carriage return; cast items have neither. An alias is quoted when it is no plain
// name, as G_-1 with its minus, while ORDER_1 goes bare.
TEST(FieldProperties, ArrayItems) {
    const struct {
        const char* field;
        // The bounds are given as the dimensions, then the lower and upper bound of the first
        // dimension and of the second; -1 dimensions means no bounds apply.
        TRegArrayBounds bounds;
        const char* cast;
        const char* items;
    } cases[] = {
        {"A", {1, 1, 3, 0, 0}, "", " A[1] as A_1,\r A[2] as A_2,\r A[3] as A_3"},
        {"B", {2, 0, 1, 1, 2}, "", " B[0,1] as B_0_1,\r B[0,2] as B_0_2,\r B[1,1] as B_1_1,\r B[1,2] as B_1_2"},
        {"G",
         {1, -1, 0, 0, 0},
         "NUMERIC(18)",
         "cast(G[-1] as NUMERIC(18)) as \"G_-1\",cast(G[0] as NUMERIC(18)) as G_0"},
        {"Vm", {1, 1, 2, 0, 0}, "", " \"Vm\"[1] as \"Vm_1\",\r \"Vm\"[2] as \"Vm_2\""},
        {"ORDER", {1, 1, 1, 0, 0}, "", " \"ORDER\"[1] as ORDER_1"},
        {"A", {-1, 0, 0, 0, 0}, "", ""},
        {"A", {1, 3, 1, 0, 0}, "", ""},
        {"A", {2, 1, 2, 2, 1}, "", ""},
    };
    // The last three rows give nothing: one has no dimensions, one has a first range from 3 down
    // to 1, and one has a second range from 2 down to 1.
    for (const auto& c : cases) EXPECT_EQ(ArrayItems(3, c.field, c.bounds, c.cast), c.items) << c.field;
}

class FieldPropertiesOf : public DataModuleTest {};

// The one TRegFieldProperties is reused for every call, so the last lookup, of a column TIPOS
// lacks, checks that the call clears the name, type and expression left by TOTAL. Names match as
// stored, as Pessoa and nome show.
TEST_P(FieldPropertiesOf, ColumnsOfTheCatalog) {
    TRegFieldProperties p;
    GetFieldProperties(*FDm, "PEDIDO", "NUMERO", p);
    EXPECT_EQ(p.FieldName, "NUMERO");
    EXPECT_EQ(p.FieldTypeStr, "VARYING");
    EXPECT_EQ(p.FieldTypeInt, 37);
    EXPECT_EQ(p.FieldLength, 80);  // 20 UTF8 characters take up to 80 bytes

    GetFieldProperties(*FDm, "CLIENTE", "TAXA", p);
    EXPECT_EQ(p.FieldTypeStr, "INT64");
    EXPECT_EQ(p.FieldSubtype, 2);
    EXPECT_EQ(p.FieldPrecision, 18);
    EXPECT_EQ(p.FieldScale, 6);
    EXPECT_EQ(p.FieldLength, 0);

    GetFieldProperties(*FDm, "TIPOS", "TOTAL", p);
    EXPECT_GT(p.FieldTypeInt, 1000);
    EXPECT_EQ(p.ComputedBy, "(PEQUENO + INTEIRO)");

    GetFieldProperties(*FDm, "Pessoa", "nome", p);
    EXPECT_EQ(p.FieldName, "nome");
    EXPECT_EQ(p.FieldLength, 200);

    GetFieldProperties(*FDm, "TIPOS", "NADA", p);
    EXPECT_EQ(p.FieldName, "");
    EXPECT_EQ(p.FieldTypeInt, 0);
    EXPECT_EQ(p.ComputedBy, "");
}

// GetArrayBounds reads at most two dimensions. C, with three, comes back as -1 with zero bounds,
// and so does ID, which is no array, while GetFieldDimensions still lists upper bounds for C.
// GetFieldDimensions takes the column before the table, the reverse of GetArrayBounds.
TEST_P(FieldPropertiesOf, ArraysAndDimensions) {
    const struct {
        const char* field;
        int dimensions, lower1, upper1, lower2, upper2;
        const char* upperBounds;
    } cases[] = {
        {"A", 1, 1, 3, 0, 0, "3"},    {"B", 2, 0, 1, 1, 2, "1,2"},
        {"C", -1, 0, 0, 0, 0, "2,2"},  // three dimensions: no bounds
        {"Vm", 1, 1, 2, 0, 0, "2"},   {"ID", -1, 0, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        TRegArrayBounds b;
        GetArrayBounds(*FDm, "VETORES", c.field, b);
        EXPECT_EQ(b.Dimensions, c.dimensions) << c.field;
        EXPECT_EQ(b.Lower1, c.lower1) << c.field;
        EXPECT_EQ(b.Upper1, c.upper1) << c.field;
        EXPECT_EQ(b.Lower2, c.lower2) << c.field;
        EXPECT_EQ(b.Upper2, c.upper2) << c.field;
        EXPECT_EQ(GetFieldDimensions(*FDm, c.field, "VETORES"), c.upperBounds) << c.field;
    }
    // GetArrayFieldList reads the bounds itself and yields what ArrayItems gives for them, and
    // nothing for C, whose bounds are not read.
    EXPECT_EQ(GetArrayFieldList(*FDm, "VETORES", "A"), " A[1] as A_1,\r A[2] as A_2,\r A[3] as A_3");
    EXPECT_EQ(GetArrayFieldList(*FDm, "VETORES", "C"), "");
    EXPECT_EQ(GetArrayFieldCastList(*FDm, "VETORES", "G", "NUMERIC(18)"),
              "cast(G[-1] as NUMERIC(18)) as \"G_-1\",cast(G[0] as NUMERIC(18)) as G_0");
    EXPECT_EQ(GetDomainDimensions(*FDm, "D_VETOR"), "3,2");
    EXPECT_EQ(GetDomainDimensions(*FDm, "D_QTD"), "");
}

// Each column comes as a carriage return, a line feed and a blank before its name, joined by
// commas; mixed-case and reserved names are quoted, and an unknown table gives an empty list. In
// VETORES the array columns are expanded as ArrayItems does, and C is kept whole.
TEST_P(FieldPropertiesOf, SelectLists) {
    EXPECT_EQ(GetSelectFieldList(*FDm, "SIMPLES"), "\r\n ID,\r\n NOME");
    EXPECT_EQ(GetSelectFieldList(*FDm, "Pessoa"), "\r\n \"Id\",\r\n \"nome\",\r\n \"Pai\",\r\n \"Cliente\"");
    EXPECT_EQ(GetSelectFieldList(*FDm, "RESERVADA"), "\r\n \"ORDER\",\r\n \"VALUE\",\r\n \"Misto\"");
    EXPECT_EQ(GetSelectFieldList(*FDm, "NADA"), "");
    const QString vetores =
        "\r\n A[1] as A_1,\r A[2] as A_2,\r A[3] as A_3,"
        "\r\n B[0,1] as B_0_1,\r B[0,2] as B_0_2,\r B[1,1] as B_1_1,\r B[1,2] as B_1_2,"
        "\r\n C,"
        "\r\ncast(G[-1] as NUMERIC(18)) as \"G_-1\",cast(G[0] as NUMERIC(18)) as G_0,"
        "\r\n D[1] as D_1,\r D[2] as D_2,"
        "\r\n \"Vm\"[1] as \"Vm_1\",\r \"Vm\"[2] as \"Vm_2\","
        "\r\n ID";
    EXPECT_EQ(GetSelectFieldList(*FDm, "VETORES"), vetores);

    const QString tipos = GetSelectFieldList(*FDm, "TIPOS");
    // In TIPOS each cast column is aliased back to its own name, so callers see the same field
    // names; the double column stays uncast.
    EXPECT_TRUE(tipos.startsWith("\r\n cast(ID as NUMERIC(18)) as ID,\r\n PEQUENO,")) << tipos.toStdString();
    EXPECT_TRUE(tipos.contains("\r\n REAL_DUPLO,")) << tipos.toStdString();
    EXPECT_TRUE(tipos.contains("\r\n cast(LOGICO as BOOLEAN) as LOGICO,")) << tipos.toStdString();

    // Servers before 2.0 get their columns as they are; array elements stay cast.
    FDm->CurrentServerVersionInt = 1005000;
    EXPECT_TRUE(GetSelectFieldList(*FDm, "TIPOS").startsWith("\r\n ID,\r\n PEQUENO,"));
    EXPECT_EQ(GetSelectFieldList(*FDm, "VETORES"), vetores);
}

// Every list the editors would select with opens, and a double comes back as it was stored.
TEST_P(FieldPropertiesOf, EverySelectListOpens) {
    TStringList tables;
    FDm->GetTableNames(tables, "usr");
    for (const QString& table : tables.Lines()) {
        TPxoQuery query;
        query.SetDatabase(&FDm->PxoDatabase);
        query.SQL().SetText("select" + GetSelectFieldList(*FDm, table) + "\r\nfrom " +
                            QuoteIdentifierIfNeeded(3, table));
        EXPECT_NO_THROW(query.Open()) << table.toStdString();
    }
    // These are values at the far ends of their types: the largest 64-bit integer and a double
    // near 1e300. Both must come back through TIPOS's select list exactly as inserted, so no cast
    // the list applies may round or overflow them.
    Exec("insert into TIPOS (INTEIRO, GRANDE, REAL_DUPLO) values (0, 9223372036854775807, 1.2345678901234567e300)");
    TPxoQuery query;
    query.SetDatabase(&FDm->PxoDatabase);
    query.SQL().SetText("select" + GetSelectFieldList(*FDm, "TIPOS") + " from TIPOS");
    query.Open();
    EXPECT_EQ(query.FieldByName("REAL_DUPLO")->AsFloat(), 1.2345678901234567e300);
    EXPECT_EQ(query.FieldByName("GRANDE")->AsLargeInt(), Q_INT64_C(9223372036854775807));
}

INSTANTIATE_TEST_SUITE_P(Engines, FieldPropertiesOf, ::testing::Values(Engine::Embedded, Engine::Server), EngineName);
