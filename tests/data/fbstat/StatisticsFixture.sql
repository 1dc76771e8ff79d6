-- A database whose page statistics show every shape the statistics analyser reads: a table with
-- records and two indices, a table with a quoted lower-case name with a blank, an empty table
-- without indices, and indices of depth 2, 3 and 4 (long random keys fill the index pages fast).
-- The captured fbstat outputs beside it come from this script on a new dialect-3 UTF8 database
-- with 8192-byte pages, read through the loopback server with "fbstat -d -i -r" and "fbstat -d -i".
create table CUSTOMER (ID integer not null primary key, NAME varchar(20));
create index IX_CUST_NAME on CUSTOMER (NAME);
create table "order items" (ITEM_ID integer not null primary key, CUSTOMER_ID integer references CUSTOMER, QTY integer);
create table EMPTY_TABLE (A integer, B varchar(10));
create table KEYS_D2 (K varchar(1000) character set NONE not null);
create index IX_KEYS_D2 on KEYS_D2 (K);
create table KEYS_D3 (K varchar(1000) character set NONE not null);
create index IX_KEYS_D3 on KEYS_D3 (K);
create table KEYS_D4 (K varchar(1000) character set NONE not null);
create index IX_KEYS_D4 on KEYS_D4 (K);
commit;
insert into CUSTOMER values (1, 'Ana');
insert into CUSTOMER values (2, 'Bruno');
insert into "order items" values (1, 1, 3);
insert into "order items" values (2, 1, 1);
insert into "order items" values (3, 2, 7);
commit;
set term ^;
execute block as
declare i integer;
declare k varchar(1000) character set NONE;
begin
  i = 0;
  while (i < 300) do
  begin
    k = '';
    while (char_length(k) < 960) do
      k = k || uuid_to_char(gen_uuid());
    if (i < 20) then insert into KEYS_D2 values (:k);
    if (i < 100) then insert into KEYS_D3 values (:k);
    insert into KEYS_D4 values (:k);
    i = i + 1;
  end
end^
set term ;^
commit;
