// The system's own tables: the one row of system settings (Sys) and the
// module version rows (ModVers).
#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace {

using zarn::db::FieldDef;
using zarn::db::FieldType;
using zarn::db::SchemaRegistry;

// Describes the Sys and ModVers tables to a SchemaRegistry as data: field names, types, text
// lengths and, for ModVers, one index. Sys is long and flat, so its fields go into a local array
// that a loop turns into FieldDef entries; ModVers is short enough to be written as one nested
// initialiser. Nothing here opens a database or writes a row; the function only fills the registry
// it is handed, and the macro at the end of the file passes the function on. TdmSys reads both
// tables by field name, so a name changed here must change there as well.
void declareSysTables(SchemaRegistry &r)
{
    // One-letter aliases, local to this function, that keep each array entry down to a name, a
    // type and perhaps a length. S needs a length beside it; the other five are used without one.
    constexpr FieldType S = FieldType::String, D = FieldType::Double, I16 = FieldType::SmallInt,
                        I32 = FieldType::Integer, B = FieldType::Boolean, DT = FieldType::Date;
    // A plain aggregate, so an entry may stop after the type and size then stays 0: {u"QTYDEC"_s,
    // I16} becomes a SmallInt of size 0, while {u"CITY"_s, S, 24} carries 24. A text entry without
    // its length would still compile and silently get 0, so give every S entry one.
    struct F {
        QString name;
        FieldType type;
        int size = 0;
    };
    // The array is grouped by type, and its order becomes the order of the table's fields. Text
    // lengths limit what the settings can hold: DATEFORMAT has 10 characters, exactly enough for
    // "dd/mm/yyyy", and MASKCHAR has one, the single separator that AcctSeparator() answers.
    // Positions and lengths such as ENTPOS and ENTLEN are stored as floating point although TdmSys
    // hands them out as int, so a new reader has to convert them.
    const F sysFields[] = {
        // text, with the declared length in characters
        {u"CSHACCT"_s, S, 40}, {u"REACCT"_s, S, 40}, {u"ARACCT"_s, S, 40}, {u"APACCT"_s, S, 40}, {u"LATEACCT"_s, S, 40},
        {u"FEDTXACCT"_s, S, 40}, {u"SLSTXACCT"_s, S, 40}, {u"RPTPDSTART"_s, S, 4}, {u"RPTPDEND"_s, S, 4},
        {u"COMPANY"_s, S, 33}, {u"ADDRESS1"_s, S, 33}, {u"ADDRESS2"_s, S, 33}, {u"CITY"_s, S, 24}, {u"ZIP"_s, S, 30},
        {u"STATE"_s, S, 3}, {u"PHONE"_s, S, 15}, {u"FAX"_s, S, 15}, {u"WADDRESS1"_s, S, 33}, {u"WADDRESS2"_s, S, 33},
        {u"WCITY"_s, S, 33}, {u"WSTATE"_s, S, 2}, {u"WZIP"_s, S, 14}, {u"FEDID"_s, S, 15}, {u"DFLTPORT"_s, S, 4},
        {u"QTYPIC"_s, S, 9}, {u"PRCPIC"_s, S, 9}, {u"ARDISCACCT"_s, S, 40}, {u"BANKNAME"_s, S, 30},
        {u"BANKBRANCH"_s, S, 30}, {u"BANKADDR"_s, S, 30}, {u"BANKCODE"_s, S, 25}, {u"BANKENCD"_s, S, 56},
        {u"GLPERIOD"_s, S, 4}, {u"APPERIOD"_s, S, 4}, {u"ARPERIOD"_s, S, 4}, {u"INVSRKACCT"_s, S, 40},
        {u"FEDID_PR"_s, S, 11}, {u"STATEID"_s, S, 11}, {u"LIABACCT"_s, S, 40}, {u"SUTAACCT"_s, S, 40},
        {u"FUTAACCT"_s, S, 40}, {u"MEDIACCT"_s, S, 40}, {u"FICAACCT"_s, S, 40}, {u"ARAGINGPD"_s, S, 4},
        {u"APAGINGPD"_s, S, 4}, {u"LOCS"_s, S, 40}, {u"EDITMASK"_s, S, 45}, {u"CSTCTRMASK"_s, S, 15}, {u"ENTMASK"_s, S, 10},
        {u"MASKCHAR"_s, S, 1}, {u"DATASET"_s, S, 254}, {u"WORDPROC"_s, S, 70}, {u"MGROVRRIDE"_s, S, 128},
        {u"INVMESSAGE"_s, S, 254}, {u"STAMESSAGE"_s, S, 254}, {u"APPMESSAGE"_s, S, 254}, {u"REMMESSAGE"_s, S, 254},
        {u"STORENUM"_s, S, 5}, {u"DATEFORMAT"_s, S, 10}, {u"ACNNUMBER"_s, S, 15}, {u"WHOLDTAXGL"_s, S, 40},
        {u"ARINVPREFX"_s, S, 1}, {u"OEREMMSG"_s, S, 254}, {u"SUSPACCT"_s, S, 40}, {u"ARHOLDACCT"_s, S, 40},
        {u"FEDTXACCTI"_s, S, 40}, {u"APHoldAcct"_s, S, 40}, {u"PtyCshAcct"_s, S, 40}, {u"SprdSheet"_s, S, 256},
        {u"PDFPath"_s, S, 256}, {u"MailTemp"_s, S, 256}, {u"XLPriceLst"_s, S, 256}, {u"PlanPath"_s, S, 256},
        {u"APDiscountAcct"_s, S, 40},
        // floating point: counters, rates and the account layout
        {u"REFERENCE"_s, D}, {u"NEXTBATCH"_s, D}, {u"VENDOR"_s, D}, {u"CUSTOMER"_s, D}, {u"ITEM"_s, D}, {u"ARLATEFEE"_s, D},
        {u"ARCUTOFF"_s, D}, {u"LATEFEEMIN"_s, D}, {u"OEQUOTE"_s, D}, {u"OEORDER"_s, D}, {u"OEINVOICE"_s, D},
        {u"OEBKORDER"_s, D}, {u"OECREDIT"_s, D}, {u"IPRECEIPT"_s, D}, {u"IPPURCHORD"_s, D}, {u"FEDTAX"_s, D},
        {u"CHECKNO"_s, D}, {u"ASSET"_s, D}, {u"SSWGLMT"_s, D}, {u"SSRATE"_s, D}, {u"MEDIWGLMT"_s, D}, {u"MEDIRATE"_s, D},
        {u"FUTAWGLMT"_s, D}, {u"FUTARATE"_s, D}, {u"SUTAWGLMT"_s, D}, {u"SUTARATE"_s, D}, {u"REF_PR"_s, D}, {u"NEXTKIT"_s, D},
        {u"LENGTH"_s, D}, {u"ACCTPOS"_s, D}, {u"ACCTLEN"_s, D}, {u"CSTCTRPOS"_s, D}, {u"CSTCTRLEN"_s, D}, {u"ENTPOS"_s, D},
        {u"ENTLEN"_s, D}, {u"IPRESERVE"_s, D}, {u"NEXTJOBNUM"_s, D}, {u"NEXTAPPNUM"_s, D}, {u"DEFCOSTMGN"_s, D},
        {u"MININVMGN"_s, D}, {u"WHOLDTAXPC"_s, D}, {u"COMMMRGN"_s, D}, {u"WHOLDPC"_s, D}, {u"NEXTGROUP"_s, D},
        {u"NXTRECEIPT"_s, D}, {u"NEXTCUT"_s, D}, {u"NEXTBOOKID"_s, D}, {u"NEXTGLREF"_s, D}, {u"IPSUBGRPNO"_s, D},
        {u"IPITEMNO"_s, D}, {u"NextOEDetRecNo"_s, D}, {u"ARPromptPayDiscount"_s, D},
        // the next FactorID of ItemFactors
        {u"NEXTFACTOR"_s, D},
        // 16-bit integers
        {u"QTYDEC"_s, I16}, {u"PRCDEC"_s, I16}, {u"ACCTPDS"_s, I16}, {u"INVVALUE"_s, I16}, {u"DEFPOADDR"_s, I16},
        {u"SCPI1"_s, I16}, {u"SCPI2"_s, I16}, {u"SCPI3"_s, I16}, {u"ICPI1"_s, I16}, {u"ICPI2"_s, I16}, {u"ICPI3"_s, I16},
        {u"INVTYPE"_s, I16}, {u"STATTYPE"_s, I16}, {u"PODAYS"_s, I16}, {u"SAMDAYS"_s, I16}, {u"DEFFINDTYP"_s, I16},
        {u"DEFFINDIN"_s, I16}, {u"PRICECOPY"_s, I16}, {u"YEARSTART"_s, I16}, {u"NEXTCP"_s, I16}, {u"SDSTIME"_s, I16},
        {u"SDFTIME"_s, I16}, {u"SDINTERVAL"_s, I16}, {u"SDTIMEDSPL"_s, I16}, {u"IntCountryCode"_s, I16},
        {u"QuoteToOrderDays"_s, I16}, {u"MeasureToQuoteDays"_s, I16}, {u"NewInvLayers"_s, I16}, {u"ZarnMajor"_s, I16},
        {u"ZarnMinor"_s, I16},
        // 32-bit integers
        {u"CommMode"_s, I32}, {u"ZarnRelease"_s, I32}, {u"ZarnUpdateNo"_s, I32}, {u"ZarnSQLNo"_s, I32},
        // logical
        {u"MULTIACCT"_s, B}, {u"APMEMOPRN"_s, B}, {u"ARMEMOPRN"_s, B}, {u"GL"_s, B}, {u"REINIT"_s, B}, {u"GLSUPPRESS"_s, B},
        {u"ROLLUPCHKS"_s, B}, {u"OECLOSEINV"_s, B}, {u"INVJOURNAL"_s, B}, {u"CANADA"_s, B}, {u"BACKORDER"_s, B},
        {u"LASERCKS"_s, B}, {u"EXTNDDESC"_s, B}, {u"PRCKSPRNTD"_s, B}, {u"PRJRNPRNTD"_s, B}, {u"TMSPRNTD"_s, B},
        {u"CKREGPRNTD"_s, B}, {u"LASERINV"_s, B}, {u"MULTILOC"_s, B}, {u"FADEPCALC"_s, B}, {u"FADEPJRNL"_s, B},
        {u"BATCH"_s, B}, {u"ENTITY1ST"_s, B}, {u"CUSTFILE"_s, B}, {u"PERMITVOID"_s, B}, {u"INVMARGIN"_s, B}, {u"USEGST"_s, B},
        {u"PRTPOCOSTS"_s, B}, {u"NEGAMTSIGN"_s, B}, {u"AUTOGINVNO"_s, B}, {u"AUTOGPONO"_s, B}, {u"COSTPMRGN"_s, B},
        {u"COSTCHANGE"_s, B}, {u"DEFBUSRES"_s, B}, {u"PREFXARINV"_s, B}, {u"OEUSEAR"_s, B}, {u"SALESCHK"_s, B},
        {u"DELQUOTE"_s, B}, {u"USESCHEDUL"_s, B}, {u"POOPTPRINT"_s, B}, {u"POOPTPOST"_s, B}, {u"SAMALIAS"_s, B},
        {u"INVSAMPLE"_s, B}, {u"SALECHANGE"_s, B}, {u"GENRECEIPT"_s, B}, {u"GENJOBNO"_s, B}, {u"DELORDER"_s, B},
        {u"REFTOBANK"_s, B}, {u"TREEPICK"_s, B}, {u"SHOWDOCNO"_s, B}, {u"SDBKFMMORE"_s, B}, {u"EXCLCOST"_s, B},
        {u"INVTOTCOMM"_s, B}, {u"USEUSRNMPY"_s, B}, {u"APGSTCALC"_s, B}, {u"DefaultLateCharge"_s, B},
        {u"DefaultPromptPay"_s, B}, {u"UseIPDispatches"_s, B}, {u"ReverseNotes"_s, B}, {u"AllowCustCashAccts"_s, B},
        {u"WageLayerFromSD"_s, B}, {u"ChksPrnted"_s, B}, {u"ChkJournal"_s, B}, {u"MessageOnMultiOrder"_s, B},
        {u"MessageOnPOReceipt"_s, B}, {u"ShowApproPrices"_s, B}, {u"OECopyCreateDate"_s, B},
        // dates
        {u"CKDATE"_s, DT}, {u"PDSTART"_s, DT}, {u"PDEND"_s, DT}, {u"LASTCPUD"_s, DT},
    };
    // The two empty lists are the fields, filled by the loop below, and the indexes, which stay
    // empty: Sys holds a single row, so no key is needed to find it.
    zarn::db::TableDef sys{QStringLiteral("Sys"), {}, {}};
    // Copies name, type and size unchanged, one FieldDef for each array entry, so a new setting
    // needs only a new line in the array.
    for (const F &f : sysFields)
        sys.fields.append(FieldDef{f.name, f.type, f.size});
    // The definition must be complete by now, because sys is given up to the registry and its
    // contents can't be relied on afterwards.
    r.add(std::move(sys));

    // Module is two characters wide to fit codes such as OE or GL, and is the sole column of the
    // index PK_MODULE. The five numbers are 16-bit like the members of ModuleVersion, which
    // CheckModuleVersion compares exactly: a row with 5, 4, 9, 1, 2 matches kBuiltInVersion, one
    // with 5, 4, 9, 1, 3 does not. The release, update and SQL numbers in Sys are 32-bit, so a
    // value above 32767 would fit there but not here.
    r.add({QStringLiteral("ModVers"),
           {{QStringLiteral("Module"), FieldType::String, 2},
            {QStringLiteral("MajorNo"), FieldType::SmallInt, 0},
            {QStringLiteral("MinorNo"), FieldType::SmallInt, 0},
            {QStringLiteral("ReleaseNo"), FieldType::SmallInt, 0},
            {QStringLiteral("UpdateNo"), FieldType::SmallInt, 0},
            {QStringLiteral("SQLNo"), FieldType::SmallInt, 0}},
           {{QStringLiteral("PK_MODULE"), {QStringLiteral("Module")}, true}}});
}

} // namespace

// The function sits in an unnamed namespace, so no other source file can call it by name; this
// line is its one link to the registry, and without it neither table would be declared. It has to
// stay in this file, below the definition.
ZARN_REGISTER_TABLES(declareSysTables)
