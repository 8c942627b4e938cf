// The stored tables: each with its key, its secondary indexes in creation order
// and its fields in physical order. This is the one declaration of the schema:
// schema.cpp expands it into the table definitions, field_names.h into one name
// constant per field name (dv::field::IvSerial), so code that names a field is
// checked by the compiler.
//
// No include guard: a file includes it after defining
//   DV_TABLE(table, key)               a table; what follows up to the next DV_TABLE is its own
//   DV_INDEX(index, field...)          a secondary index over the fields named
//   DV_FIELD(field, type, width)       a field whose name no table above has
//   DV_FIELD_AGAIN(field, type, width) a field whose name a table above already has
//   DV_FIELD_ADDED(field, type, width) a DV_FIELD that an upgrade adds to older tables;
//                                      it is not in the creation statement
// `type` is a FieldType, `width` the characters of a Char field (0 for the others).
// A name declared twice with DV_FIELD does not compile, nor a key, index field or
// DV_FIELD_AGAIN whose name no DV_FIELD declares.
// clang-format off

// The fields of a series table; the vault's and the title forms' series share them.
// FIELD declares the names the series tables bring, AGAIN the one the template
// table has before them.
#define DV_SERIES_FIELDS(FIELD, AGAIN)                                                                       \
    FIELD(MasterIdCode, AutoInc, 0)                                                                          \
    FIELD(TemplateID, Integer, 0)                                                                            \
    FIELD(AgencyID, Integer, 0)                                                                              \
    FIELD(IvSerialBeg, Char, 10)                                                                             \
    FIELD(IvSerialEnd, Char, 10)                                                                             \
    FIELD(IvCount, Integer, 0)                                                                               \
    FIELD(IvAvailable, Integer, 0)                                                                           \
    FIELD(IvRcvdDate, Date, 0)                                                                               \
    FIELD(IvModDate, Date, 0)                                                                                \
    FIELD(IvClerk, Char, 8)                                                                                  \
    AGAIN(IvCounty, Integer, 0)                                                                              \
    FIELD(Ver101, Char, 1)

// Declared without a key of old; its counting field is the key here, as the
// engine counts only in key columns and views need a row identity.
DV_TABLE(DVAgency, AgencyIdCode)
DV_FIELD(AgencyIdCode, AutoInc, 0)
DV_FIELD(Type, Char, 1)
DV_FIELD(ZEBCode, Char, 8)
DV_FIELD(DMVLicense, Char, 11)
DV_FIELD(County, Integer, 0)
DV_FIELD(Name, Char, 35)
DV_FIELD(Address1, Char, 30)
DV_FIELD(Address2, Char, 30)
DV_FIELD(City, Char, 20)
DV_FIELD(State, Char, 2)
DV_FIELD(Zip, Char, 10)
DV_FIELD(Contact, Char, 25)
DV_FIELD(Phone, Char, 15)
DV_FIELD(FaxPhone, Char, 15)
DV_FIELD(EMail, Char, 40)

DV_TABLE(DVDealer, DealerIdCode)
DV_INDEX(byName, Name)
DV_FIELD(DealerIdCode, AutoInc, 0)
DV_FIELD_AGAIN(ZEBCode, Char, 8)
DV_FIELD_AGAIN(DMVLicense, Char, 11)
DV_FIELD(VaultID, Integer, 0)
DV_FIELD(InstallDate, Date, 0)
DV_FIELD_AGAIN(Name, Char, 35)
DV_FIELD_AGAIN(Address1, Char, 30)
DV_FIELD_AGAIN(Address2, Char, 30)
DV_FIELD_AGAIN(City, Char, 20)
DV_FIELD_AGAIN(County, Char, 25)
DV_FIELD_AGAIN(State, Char, 2)
DV_FIELD_AGAIN(Zip, Char, 10)
DV_FIELD(MailAddress1, Char, 30)
DV_FIELD(MailAddress2, Char, 30)
DV_FIELD(MailCity, Char, 20)
DV_FIELD(MailState, Char, 2)
DV_FIELD(MailZip, Char, 10)
DV_FIELD_AGAIN(Phone, Char, 15)
DV_FIELD(PhoneFax, Char, 15)
DV_FIELD(AgencyId, Char, 5)
DV_FIELD(Route, Char, 5)
DV_FIELD(SchedCode, Char, 5)
DV_FIELD_ADDED(DealerStatus, Char, 10)

DV_TABLE(DVContct, ContactIdCode)
DV_INDEX(byDealerID, DealerID)
DV_FIELD(ContactIdCode, AutoInc, 0)
DV_FIELD(DealerID, Integer, 0)
DV_FIELD_AGAIN(Name, Char, 25)
DV_FIELD(Title, Char, 20)
DV_FIELD_AGAIN(Phone, Char, 15)
DV_FIELD(Ext, Char, 4)
DV_FIELD(FAX, Char, 15)
DV_FIELD_AGAIN(EMail, Char, 40)

DV_TABLE(IvTplate, TemplateIdCode)
DV_INDEX(byIvDescription, IvDescription)
DV_INDEX(byIvTagType, IvTagType)
DV_INDEX(byIvRetiredIvDescription, IvRetired, IvDescription)
DV_FIELD(TemplateIdCode, AutoInc, 0)
DV_FIELD(IvDescription, Char, 35)
DV_FIELD(IvType, Char, 1)
DV_FIELD(IvTagType, Char, 2)
DV_FIELD(IvTagCode, Char, 5)
DV_FIELD(IvCounty, Integer, 0)
DV_FIELD(IvBeginTemplate, Char, 10)
DV_FIELD(IvEndTemplate, Char, 10)
DV_FIELD(IvRetired, Char, 1)

DV_TABLE(IvMaster, MasterIdCode)
DV_INDEX(byTemplateID, TemplateID)
DV_SERIES_FIELDS(DV_FIELD, DV_FIELD_AGAIN)

DV_TABLE(IvGroups, GroupIdCode)
DV_INDEX(byMasterID, IvMasterID)
DV_INDEX(byDealerID, IvDealerID)
DV_FIELD(GroupIdCode, AutoInc, 0)
DV_FIELD(IvMasterID, Integer, 0)
DV_FIELD(IvDealerID, Integer, 0)
DV_FIELD(IvStat, Char, 1)
DV_FIELD_AGAIN(IvDescription, Char, 35)
DV_FIELD_AGAIN(IvCounty, Integer, 0)
DV_FIELD_AGAIN(IvSerialBeg, Char, 10)
DV_FIELD_AGAIN(IvSerialEnd, Char, 10)
DV_FIELD_AGAIN(IvCount, Integer, 0)
DV_FIELD_AGAIN(IvAvailable, Integer, 0)
DV_FIELD_AGAIN(IvRcvdDate, Date, 0)
DV_FIELD_AGAIN(IvModDate, Date, 0)
DV_FIELD(IvPrint, Boolean, 0)
DV_FIELD(IvPrintDate, Date, 0)
DV_FIELD_AGAIN(IvClerk, Char, 8)

DV_TABLE(IvDetail, DetailIdCode)
DV_INDEX(byMasterID, IvMasterID)
DV_INDEX(byGroupID, IvGroupID)
DV_INDEX(bySerial, IvSerial)
// Finds a series' first item of a status, and the next one of another status,
// without reading the items in between.
DV_INDEX(byMasterIDStat, IvMasterID, IvStat)
// Finds a dealer's items, and the groups that hold them, without reading the
// items of every other dealer.
DV_INDEX(byDealerIDGroupID, IvDealerID, IvGroupID)
DV_FIELD(DetailIdCode, AutoInc, 0)
DV_FIELD_AGAIN(IvMasterID, Integer, 0)
DV_FIELD(IvGroupID, Integer, 0)
DV_FIELD_AGAIN(IvDealerID, Integer, 0)
DV_FIELD(IvSerial, Char, 10)
DV_FIELD_AGAIN(IvStat, Char, 1)
DV_FIELD(IvControlID, Char, 10)
DV_FIELD(IvPoliceID, Char, 12)
DV_FIELD(IvReasonCode, Char, 1)
DV_FIELD_AGAIN(IvRcvdDate, Date, 0)
DV_FIELD(IvAssignDate, Date, 0)
DV_FIELD(IvIssueDate, Date, 0)
DV_FIELD_AGAIN(IvModDate, Date, 0)
DV_FIELD_AGAIN(IvClerk, Char, 8)

DV_TABLE(IvHistry, HistoryIdCode)
DV_INDEX(byDetailID, IvDetailID)
DV_FIELD(HistoryIdCode, AutoInc, 0)
DV_FIELD(IvDetailID, Integer, 0)
DV_FIELD_AGAIN(IvDealerID, Integer, 0)
DV_FIELD(IvOldStat, Char, 1)
DV_FIELD(IvNewStat, Char, 1)
DV_FIELD(IvAction, Char, 1)
DV_FIELD_AGAIN(IvModDate, Timestamp, 0)
DV_FIELD_AGAIN(IvClerk, Char, 8)

DV_TABLE(IvOrders, IdCode)
DV_FIELD(IdCode, AutoInc, 0)
DV_FIELD_AGAIN(DealerID, Integer, 0)
DV_FIELD(POnum, Char, 7)
DV_FIELD(CMF, Char, 8)
DV_FIELD_AGAIN(IvMasterID, Integer, 0)
DV_FIELD_AGAIN(IvGroupID, Integer, 0)
DV_FIELD(IvTemplateID, Integer, 0)
DV_FIELD_AGAIN(IvDescription, Char, 35)
DV_FIELD_AGAIN(IvTagCode, Char, 5)
DV_FIELD_AGAIN(IvSerialBeg, Char, 10)
DV_FIELD_AGAIN(IvSerialEnd, Char, 10)
DV_FIELD(OrderQty, Integer, 0)
DV_FIELD(ShipQty, Integer, 0)
DV_FIELD(BackOrderQty, Integer, 0)
DV_FIELD(OrderDate, Date, 0)
DV_FIELD(ShipDate, Date, 0)
DV_FIELD(OrderChangeFlag, Char, 1)
DV_FIELD(RAVDealerID, Char, 10)
DV_FIELD(ClerkID, Char, 10)

DV_TABLE(IvDocTrk, DocTrkIdCode)
DV_INDEX(byDealerID, IvDealerID)
DV_FIELD(DocTrkIdCode, AutoInc, 0)
DV_FIELD_AGAIN(IvDealerID, Integer, 0)
DV_FIELD(TransactionDate, Date, 0)
DV_FIELD(DueDate, Date, 0)
DV_FIELD(TransactionNumber, Char, 15)
DV_FIELD(MCO_NSB_Buyer, Boolean, 0)
DV_FIELD(MCO_NSB_Seller, Boolean, 0)
DV_FIELD(Title_NSB_Buyer, Boolean, 0)
DV_FIELD(Title_NSB_Seller, Boolean, 0)
DV_FIELD(Assign_NSB_Buyer, Boolean, 0)
DV_FIELD(Assign_NSB_Seller, Boolean, 0)
DV_FIELD(TaxStampMissing, Boolean, 0)
DV_FIELD(TaxStampExempt, Boolean, 0)
DV_FIELD(TaxStamp_NSB, Boolean, 0)
DV_FIELD(RegCardSSN, Boolean, 0)
DV_FIELD(RegCard_NSB_Buyer, Boolean, 0)
DV_FIELD(RegCard_NSB_CoBuyer, Boolean, 0)
DV_FIELD(OdomMissing, Boolean, 0)
DV_FIELD(Odom_NSB_Buyer, Boolean, 0)
DV_FIELD(Odom_NSB_Seller, Boolean, 0)
DV_FIELD(POAMissing, Boolean, 0)
DV_FIELD(LesseeMissing, Boolean, 0)
DV_FIELD(Lessee_NSB, Boolean, 0)
DV_FIELD(TranNotSub, Boolean, 0)
DV_FIELD(TranNotReSub, Boolean, 0)
DV_FIELD(PrepDate, Boolean, 0)
DV_FIELD(PrepStamp, Boolean, 0)
DV_FIELD(PrepStaple, Boolean, 0)
DV_FIELD(Status, Char, 1)
DV_FIELD_AGAIN(IvClerk, Char, 8)
DV_FIELD(Void, Char, 80)
DV_FIELD(Notes, Memo, 0)
DV_FIELD(DealerNotes, Memo, 0)

DV_TABLE(TitlePrn, TitleIdCode)
// Finds the title files of a print run's date, the one a printed form keeps.
DV_INDEX(byTitleFileDate, TitleFileDate)
DV_FIELD(TitleIdCode, AutoInc, 0)
DV_FIELD(TitleFileDate, Date, 0)
DV_FIELD(HostFileName, Char, 32)
DV_FIELD(Printed, Boolean, 0)
DV_FIELD(PrintDate, Timestamp, 0)
DV_FIELD(Clerk, Char, 8)

DV_TABLE(TitleMtr, MasterIdCode)
DV_SERIES_FIELDS(DV_FIELD_AGAIN, DV_FIELD_AGAIN)

DV_TABLE(TitleDtl, DetailIdCode)
DV_INDEX(byMasterID, IvMasterID)
DV_INDEX(bySerial, IvSerial)
DV_FIELD_AGAIN(DetailIdCode, AutoInc, 0)
DV_FIELD_AGAIN(IvMasterID, Integer, 0)
DV_FIELD_AGAIN(IvSerial, Char, 10)
DV_FIELD_AGAIN(IvStat, Char, 1)
DV_FIELD_AGAIN(IvControlID, Char, 10)
DV_FIELD_AGAIN(IvRcvdDate, Date, 0)
DV_FIELD(IvPrintedDate, Date, 0)
DV_FIELD(IvTitleFileDate, Date, 0)
DV_FIELD_AGAIN(IvModDate, Date, 0)
DV_FIELD_AGAIN(IvClerk, Char, 8)

DV_TABLE(THistory, HistoryIdCode)
DV_INDEX(byDetailID, IvDetailID)
DV_FIELD_AGAIN(HistoryIdCode, AutoInc, 0)
DV_FIELD_AGAIN(IvDetailID, Integer, 0)
DV_FIELD_AGAIN(IvOldStat, Char, 1)
DV_FIELD_AGAIN(IvNewStat, Char, 1)
DV_FIELD_AGAIN(IvAction, Char, 1)
DV_FIELD_AGAIN(IvModDate, Timestamp, 0)
DV_FIELD_AGAIN(IvClerk, Char, 8)

// Not one of the agency's stored tables: the program's own record of the host files
// it has handled, so that a file that comes again is recognised by its name, size
// and SHA-256 and never applied twice.
DV_TABLE(HostFiles, HostFileIdCode)
DV_INDEX(byHostFileName, HostFileName)
DV_FIELD(HostFileIdCode, AutoInc, 0)
DV_FIELD_AGAIN(HostFileName, Char, 32)
DV_FIELD(FileSize, Integer, 0)
DV_FIELD(FileHash, Char, 64)
DV_FIELD(FileKind, Char, 10)
DV_FIELD(HandledAt, Timestamp, 0)

// Not one of the agency's stored tables: the program's own record of the order files
// it has imported, each by its name, size and SHA-256, and how many of its lines from
// the front were imported, so that a file whose rewrite a crash left undone is cut
// back to its remaining lines and no line is imported twice.
DV_TABLE(OrderImports, OrderImportIdCode)
DV_FIELD(OrderImportIdCode, AutoInc, 0)
DV_FIELD_AGAIN(HostFileName, Char, 32)
DV_FIELD_AGAIN(FileSize, Integer, 0)
DV_FIELD_AGAIN(FileHash, Char, 64)
DV_FIELD(ImportedLines, Integer, 0)
DV_FIELD_AGAIN(HandledAt, Timestamp, 0)

// Not one of the agency's stored tables: the shipment records a packing-list commit
// produced, stored in the commit's own transaction and appended to DVINVShip after it.
// WrittenAt stays blank until the records are in the file, so that records a crash
// kept from the file are appended at the next start and none is appended twice.
DV_TABLE(PendingShipments, PendingShipmentIdCode)
DV_FIELD(PendingShipmentIdCode, AutoInc, 0)
DV_FIELD(ShipmentRecord, Char, 144)
DV_FIELD_AGAIN(HandledAt, Timestamp, 0)
DV_FIELD(WrittenAt, Timestamp, 0)

// Not one of the agency's stored tables: the lines of a host batch that could not be
// applied in full, stored in the batch's own transaction and appended to
// IvUpdateExceptions.log after it, WrittenAt blank until they are in the log (as with
// PendingShipments), so that a stop after the commit loses none of them.
DV_TABLE(PendingExceptions, PendingExceptionIdCode)
DV_FIELD(PendingExceptionIdCode, AutoInc, 0)
DV_FIELD(ExceptionLine, Memo, 0)
DV_FIELD_AGAIN(HandledAt, Timestamp, 0)
DV_FIELD_AGAIN(WrittenAt, Timestamp, 0)

// Not one of the agency's stored tables: the order records a Get All received, stored
// in the transaction that records their file in HostFiles and appended to DVINVOrder
// after it, WrittenAt blank until they are in the file (as with PendingShipments), so
// that orders a stop kept from DVINVOrder are appended by the next Get All or start.
DV_TABLE(PendingOrders, PendingOrderIdCode)
DV_FIELD(PendingOrderIdCode, AutoInc, 0)
DV_FIELD(OrderRecord, Memo, 0)
DV_FIELD_AGAIN(HandledAt, Timestamp, 0)
DV_FIELD_AGAIN(WrittenAt, Timestamp, 0)

// Not one of the agency's stored tables: the host files the program refused, each by
// its name, size and SHA-256, with the reason. A refused INVBatch.dv waits, shown at
// sign-in and on the transfer screen, until a different one arrives (ClearedAt then set).
DV_TABLE(HostFileRefusals, HostFileRefusalIdCode)
DV_FIELD(HostFileRefusalIdCode, AutoInc, 0)
DV_FIELD_AGAIN(HostFileName, Char, 32)
DV_FIELD_AGAIN(FileSize, Integer, 0)
DV_FIELD_AGAIN(FileHash, Char, 64)
DV_FIELD(Refusal, Memo, 0)
DV_FIELD_AGAIN(HandledAt, Timestamp, 0)
DV_FIELD(ClearedAt, Timestamp, 0)

// Not one of the agency's stored tables: who holds a lock of the agency that outlasts a
// transaction (a Get All), by the lock's name. The lock itself is the engine's (or a lock
// file's), given up when its holder ends however it ends; the row only says who holds it.
DV_TABLE(DVLock, LockIdCode)
DV_FIELD(LockIdCode, AutoInc, 0)
DV_FIELD(LockName, Char, 20)
DV_FIELD_AGAIN(Clerk, Char, 8)
DV_FIELD(Computer, Char, 64)
DV_FIELD(LockedSince, Timestamp, 0)

#undef DV_SERIES_FIELDS
// clang-format on
