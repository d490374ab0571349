-- Base of the database: the company row, users and their permissions, the system log and the
-- developments table with the agency's own row.
--
-- Key convention of every table with a generated key: a row posted with key 0 or null gets the
-- next value of the table's generator from its before-insert trigger; a key already set is
-- kept. The program learns the key of its own insert from INSERT ... RETURNING.

create generator GEN_DADOSEMPRESA_ID;
create generator GEN_USUARIO_ID;
create generator GEN_USUARIO_RECEB_IMOVEL_ID;
create generator GEN_LOG_SISTEMA_ID;
create generator GEN_IMOVEL_ID;

-- The company that uses the system and, in the same row, the system's settings.
-- Only the first row a select returns takes effect.
create table DADOSEMPRESA (
    CODEMP integer not null primary key,
    FANTASIA varchar(60) not null,
    RAZAO varchar(60),
    ENDERECO varchar(60),
    NUMERO varchar(10),
    COMPLEMENTO varchar(20),
    BAIRRO varchar(40),
    CIDADE varchar(40),
    ESTADO varchar(2),
    CEP varchar(9),
    TELEFONE1 varchar(14),
    TELEFONE2 varchar(14),
    TEL_WHATSAPP varchar(100),
    CNPJ varchar(18),
    INSC_EST varchar(18),
    EMAIL varchar(40),
    SITE varchar(40),
    MENSAGEM_RECIBO varchar(500),
    MENSAGEM_ANIVERSARIO varchar(150),
    QTD_VIA_RECIBO integer default 1,
    JURO_EMPRESA numeric(18,4) default 0,
    MULTA_EMPRESA numeric(18,4) default 0,
    COMISSAO_DIGITADOR numeric(18,4) default 0,
    JUROS_SIMPLES_PARCELA numeric(18,4) default 0,
    JUROS_PARCELA_ENTRADA numeric(18,4) default 0,
    EMAIL_REMETENTE varchar(100),
    EMAIL_SERVIDORSMTP varchar(100),
    EMAIL_PORTA varchar(5),
    EMAIL_USUARIO varchar(40),
    -- Secrets are stored enciphered with the installation's key, hence the wider columns.
    EMAIL_SENHA varchar(400),
    EMAIL_TLS integer default 0,
    EMAIL_AUTENTICACAO integer default 0,
    EMAIL_ASSINATURA blob sub_type text,
    BUSCA_CEP char(1) default 'N',
    MOCELO_BUSCA_CEP varchar(1),
    CHAVE_BUSCA_CEP varchar(400),
    REAJUSTE_AUTOMATICO char(1) default 'N'
);

set term ^ ;
create trigger DADOSEMPRESA_BI for DADOSEMPRESA active before insert position 0 as
begin
    if (new.CODEMP is null or new.CODEMP = 0) then
        new.CODEMP = next value for GEN_DADOSEMPRESA_ID;
end^
set term ; ^

-- Users. SENHA holds a salted hash of the password; an empty SENHA means the user has no
-- password yet and is asked for a new one at his first log-on.
-- One flag column per protected menu entry (menu word + '_' + entry word): 'S' allows it.
create table USUARIO (
    ID_USUARIO integer not null primary key,
    NOME varchar(20),
    SENHA varchar(200) default '' not null,
    FUNCAO varchar(30),
    ADMINISTRADOR char(1) default 'N',
    ATIVO char(1) default 'S',
    DATA_CADASTRO date,
    ACESSO varchar(150),
    CADASTRO_PESSOA char(1) default 'N',
    CADASTRO_EMPREENDIMENTO char(1) default 'N',
    CADASTRO_CONTRATO char(1) default 'N',
    CADASTRO_CANCEL_CONTRATO char(1) default 'N',
    CADASTRO_RESERVA char(1) default 'N',
    CADASTRO_BANCO char(1) default 'N',
    CADASTRO_TABELA_CALCULO char(1) default 'N',
    FINANCEIRO_CONTROLE_CHEQUE char(1) default 'N',
    FINANCEIRO_PLANO_CONTA char(1) default 'N',
    FINANCEIRO_GERAR_REAJUSTE char(1) default 'N',
    FINANCEIRO_EXTRATO_IMOVEL char(1) default 'N',
    FINANCEIRO_MOVIMENTO_CAIXA char(1) default 'N',
    FINANCEIRO_PAINEL char(1) default 'N',
    MOVIMENTO_RECEBIMENTO char(1) default 'N',
    MOVIMENTO_CONTA_PAGAR_RECEBER char(1) default 'N',
    MOVIMENTO_COMISSAO char(1) default 'N',
    MOVIMENTO_COBRANCA char(1) default 'N',
    RELATORIO_PREVISAO char(1) default 'N',
    RELATORIO_GRAFICO char(1) default 'N',
    RELATORIO_FINANCEIRO char(1) default 'N',
    UTILITARIO_EMPRESA char(1) default 'N',
    UTILITARIO_PARAMETRO_SISTEMA char(1) default 'N',
    UTILITARIO_BACKUP char(1) default 'N',
    UTILITARIO_USUARIO char(1) default 'N'
);

set term ^ ;
create trigger USUARIO_BI for USUARIO active before insert position 0 as
begin
    if (new.ID_USUARIO is null or new.ID_USUARIO = 0) then
        new.ID_USUARIO = next value for GEN_USUARIO_ID;
end^
set term ; ^

-- Developments; key 1 is the agency itself (type IMOBILIARIA), whose statement receives the
-- agency's commissions. The unit counters and the value are kept by the database.
create table IMOVEL (
    CODIGO_IMOVEL integer not null primary key,
    NOME_IMOVEL varchar(100),
    TIPO_IMOVEL varchar(20),
    DATA_CAD_IMOVEL date,
    ENDERECO_IMOVEL varchar(100),
    NUMERO_IMOVEL varchar(10),
    COMPLEMENTO_IMOVEL varchar(30),
    BAIRRO_IMOVEL varchar(50),
    CIDADE_IMOVEL varchar(50),
    UF_IMOVEL varchar(2),
    CEP_IMOVEL varchar(9),
    REFERENCIA_IMOVEL varchar(50),
    QTD_QUADRA_IMOVEL integer default 0,
    QTD_UNIDADE_IMOVEL integer default 0,
    UNIDADE_VENDIDA_IMOVEL integer default 0,
    UNIDADE_DISPONIVEL_IMOVEL integer default 0,
    AREA_TOTAL_IMOVEL numeric(18,4) default 0,
    VALOR_IMOVEL numeric(18,4) default 0,
    COMISSAO_IMOBILIARIA numeric(18,4) default 0,
    COMISSAO_CORRETOR numeric(18,4) default 0,
    COMISSAO_OPCIONISTA numeric(18,4) default 0,
    COMISSAO_OPORTUNISTA numeric(18,4) default 0,
    COMISSAO_PARCELA numeric(18,4) default 0,
    OBS_IMOVEL blob sub_type text,
    ID_AJUSTE integer,
    STATUS_IMOVEL char(1) default 'S'
);

set term ^ ;
create trigger IMOVEL_BI for IMOVEL active before insert position 0 as
begin
    if (new.CODIGO_IMOVEL is null or new.CODIGO_IMOVEL = 0) then
        new.CODIGO_IMOVEL = next value for GEN_IMOVEL_ID;
end^
set term ; ^

-- Developments a user may work with; a user without rows works with all of them.
create table USUARIO_RECEB_IMOVEL (
    ID integer not null primary key,
    ID_USUARIO integer not null references USUARIO (ID_USUARIO) on delete cascade,
    CODIGO_IMOVEL integer not null references IMOVEL (CODIGO_IMOVEL) on delete cascade,
    constraint UQ_USUARIO_RECEB_IMOVEL unique (ID_USUARIO, CODIGO_IMOVEL)
);

set term ^ ;
create trigger USUARIO_RECEB_IMOVEL_BI for USUARIO_RECEB_IMOVEL active before insert position 0 as
begin
    if (new.ID is null or new.ID = 0) then
        new.ID = next value for GEN_USUARIO_RECEB_IMOVEL_ID;
end^
set term ; ^

-- One row per user action on a main record.
create table LOG_SISTEMA (
    COD_LOG integer not null primary key,
    TABELA varchar(50),
    REGISTRO varchar(30),
    OPERACAO varchar(1),
    USUARIO integer,
    LOG varchar(400),
    DATA date,
    HORA time,
    ESTACAO varchar(50)
);

set term ^ ;
create trigger LOG_SISTEMA_BI for LOG_SISTEMA active before insert position 0 as
begin
    if (new.COD_LOG is null or new.COD_LOG = 0) then
        new.COD_LOG = next value for GEN_LOG_SISTEMA_ID;
end^
set term ; ^

-- Seed rows of a new database.
insert into IMOVEL (CODIGO_IMOVEL, NOME_IMOVEL, TIPO_IMOVEL, DATA_CAD_IMOVEL)
    values (1, 'IMOBILIARIA', 'IMOBILIARIA', current_date);
alter sequence GEN_IMOVEL_ID restart with 1;

insert into DADOSEMPRESA (CODEMP, FANTASIA) values (0, 'EMPRESA');

-- The first administrator, allowed every entry. No password is built in: SENHA stays empty
-- and the log-on asks for a new password on the first start.
insert into USUARIO (ID_USUARIO, NOME, SENHA, FUNCAO, ADMINISTRADOR, ATIVO, DATA_CADASTRO,
    CADASTRO_PESSOA, CADASTRO_EMPREENDIMENTO, CADASTRO_CONTRATO, CADASTRO_CANCEL_CONTRATO,
    CADASTRO_RESERVA, CADASTRO_BANCO, CADASTRO_TABELA_CALCULO, FINANCEIRO_CONTROLE_CHEQUE,
    FINANCEIRO_PLANO_CONTA, FINANCEIRO_GERAR_REAJUSTE, FINANCEIRO_EXTRATO_IMOVEL,
    FINANCEIRO_MOVIMENTO_CAIXA, FINANCEIRO_PAINEL, MOVIMENTO_RECEBIMENTO,
    MOVIMENTO_CONTA_PAGAR_RECEBER, MOVIMENTO_COMISSAO, MOVIMENTO_COBRANCA, RELATORIO_PREVISAO,
    RELATORIO_GRAFICO, RELATORIO_FINANCEIRO, UTILITARIO_EMPRESA, UTILITARIO_PARAMETRO_SISTEMA,
    UTILITARIO_BACKUP, UTILITARIO_USUARIO)
values (0, 'ADMINISTRADOR', '', 'ADMINISTRADOR', 'S', 'S', current_date,
    'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S',
    'S', 'S', 'S', 'S', 'S');
