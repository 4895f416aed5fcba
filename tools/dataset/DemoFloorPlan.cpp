/*
 * Prepares both sides of a floor-plan import: the XML file to be read and the database rows it
 * should match. The file text is a constant, written to the given folder after two item mappings
 * and a customer have been added. The two sides meet through plain values, the item numbers and
 * the home phone, so changing one in the text means changing it in the inserts too. The file's
 * third item gets no mapping here.
 */
#include "DemoFloorPlan.h"

#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"

#include <QDir>
#include <QFile>

namespace zarn::tools {

namespace {

// What the design program exports for one measured job: the customer by
// name and phone, one room, and three estimate items of which the first two
// carry numbers the shop has mapped before.
const char *const kPlanText = R"(<?xml version="1.0" encoding="UTF-8"?>
<Skivra_STANDARD>
  <Header>
    <Transaction_Number>20461</Transaction_Number>
    <Sequence_Number>1</Sequence_Number>
    <Source>Skivra</Source>
    <Destination>Zarn</Destination>
    <Transaction_Date>2026-12-01</Transaction_Date>
  </Header>
  <Own_Company>
    <CompanyName>Tarrowdale Floors</CompanyName>
    <City>North Shore</City>
  </Own_Company>
  <Customer>
    <CompanyName></CompanyName>
    <StoreName></StoreName>
    <StoreNumber></StoreNumber>
    <AccountNumber></AccountNumber>
    <ContactFirstName>Tane</ContactFirstName>
    <ContactLastName>Ngata</ContactLastName>
    <ContactTitle>Mr</ContactTitle>
    <Address>14 Rimu Road</Address>
    <Address2></Address2>
    <City>North Shore</City>
    <State></State>
    <Zipcode>622</Zipcode>
    <Country>New Zealand</Country>
    <HomePhone>09 555 0142</HomePhone>
    <CellPhone>021 555 0142</CellPhone>
    <BusPhone></BusPhone>
    <FaxNumber></FaxNumber>
    <Email>tane.ngata@example.net</Email>
    <MemoNotes>Lounge and hall, gate code 1942</MemoNotes>
  </Customer>
  <Floor_Plan_Data>
    <Room RoomName="Lounge" Area="18.30" Perimeter="17.40" Width="4.20" Length="4.36"/>
  </Floor_Plan_Data>
  <Estimate_Data>
    <Item>
      <ItemCategory>Carpet</ItemCategory>
      <ItemLineNumber>1</ItemLineNumber>
      <ItemName>Wool loop 3.66m oatmeal</ItemName>
      <ItemNumber>SKV-CPT-4410</ItemNumber>
      <ColorName>Oatmeal</ColorName>
      <ItemType>Roll</ItemType>
      <Taxable1>1</Taxable1>
      <Quantity>5.2</Quantity>
      <RollWidth>3.66</RollWidth>
      <UOM>LM</UOM>
      <UnitCost>52.10</UnitCost>
      <UnitPrice>86.35</UnitPrice>
      <ItemTotal>449</ItemTotal>
      <RoomList>Lounge</RoomList>
    </Item>
    <Item>
      <ItemCategory>Underlay</ItemCategory>
      <ItemLineNumber>2</ItemLineNumber>
      <ItemName>Rubber waffle 11mm</ItemName>
      <ItemNumber>SKV-UND-0011</ItemNumber>
      <Taxable1>1</Taxable1>
      <Quantity>19.05</Quantity>
      <UOM>M2</UOM>
      <UnitCost>5.20</UnitCost>
      <UnitPrice>9.02</UnitPrice>
      <RoomList>Lounge</RoomList>
    </Item>
    <Item>
      <ItemCategory>Accessory</ItemCategory>
      <ItemLineNumber>3</ItemLineNumber>
      <ItemName>Gripper strip</ItemName>
      <ItemNumber>SKV-ACC-0207</ItemNumber>
      <Taxable1>1</Taxable1>
      <Quantity>17.4</Quantity>
      <UOM>LM</UOM>
      <UnitCost>0.80</UnitCost>
      <UnitPrice>1.32</UnitPrice>
      <RoomList>Lounge</RoomList>
    </Item>
  </Estimate_Data>
</Skivra_STANDARD>
)";

} // namespace

// Each call inserts the mappings and a customer under a newly drawn number, while a file of the
// same name is overwritten.
QString AddDemoFloorPlan(TdmSys &sys, const QString &folder)
{
    db::Connection &con = *sys.MainCon();
    // The first of each pair must equal an ItemNumber element in the file; the second is the
    // shop's item code.
    const std::pair<const char *, const char *> remembered[] = {{"SKV-CPT-4410", "ASPEN-OAT"},
                                                                 {"SKV-UND-0011", "UND-RUBBER11"}};
    // Shop codes are padded on the left to 15 characters, so ASPEN-OAT is stored behind six
    // spaces.
    for (const auto &[number, item] : remembered)
        con.execute(QStringLiteral("INSERT INTO SKIVRAMAPPING (SKIVRAITEM, ITEM) VALUES (:S, :I)"),
                    {{QStringLiteral("S"), QLatin1String(number)}, {QStringLiteral("I"), RightJustify(QLatin1String(item), 15)}});
    // The customer the file's home phone finds.
    const QString id = TSysNumbers(sys).NextCustomerNumber(6);
    // The phone is spelled just as in the file's HomePhone element, spaces included.
    con.execute(QStringLiteral("INSERT INTO CUST (ID, TITLE, FIRSTNAME, COMPANY, ADDR1, ZIP, PHONE, TERMS, PRICE_CODE, "
                               "TAXABLE, ONACCOUNT, TAXINC, BUSRES) VALUES (:I, 'Mr', 'Tane', 'Ngata', '14 Rimu Road', "
                               "'North Shore', '09 555 0142', 'Cash on Completion', 'A', TRUE, FALSE, TRUE, FALSE)"),
                {{QStringLiteral("I"), id}});
    // The balance row shares the customer's ID, which is why the number is drawn once and kept.
    con.execute(QStringLiteral("INSERT INTO CUSTBAL (CUSTID) VALUES (:I)"), {{QStringLiteral("I"), id}});
    // Opening a file for writing does not create its folder. The call also succeeds when the
    // folder is already there.
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QLatin1String(kDemoFloorPlanFile));
    QFile file(path);
    // The text is written up to its terminating zero byte. The QFile closes itself on leaving
    // scope, so the content is complete by the time the caller has the path.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(kPlanText);
    // The path is answered even when the file could not be opened.
    return path;
}

} // namespace zarn::tools
