/* The privilege editor's database: tables, views, procedures, roles and triggers to grant on and to,
   with a plain name and one that needs quotes in each kind. Run with isql-fb -q -b -i GrantsFixture.sql
   <database> into an empty dialect-3 UTF8 database. */

CREATE TABLE CLIENTES (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40));
CREATE TABLE "Pedidos'X" (ID INTEGER NOT NULL PRIMARY KEY);

CREATE VIEW V_CLIENTES AS SELECT ID, NOME FROM CLIENTES;
CREATE VIEW "Visão Pedidos" AS SELECT ID FROM "Pedidos'X";

CREATE ROLE R_VENDAS;
CREATE ROLE "Meu Papel";

SET TERM ^ ;
CREATE PROCEDURE P_CALC AS
BEGIN
END^
CREATE PROCEDURE "Calc'X" AS
BEGIN
END^
CREATE TRIGGER TR FOR CLIENTES ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
END^
CREATE TRIGGER "Tr Pedidos" FOR "Pedidos'X" ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
END^
SET TERM ; ^
