-- Club database: the tables, views, procedures and generators the queue board uses.
-- The club's other programs own this database; this script builds an equivalent one for
-- the demo and the tests. Default character set ISO8859_1 (set when the file is created).

CREATE GENERATOR gen_cadastrados;
CREATE GENERATOR gen_logados;
CREATE GENERATOR gen_configuracao_cpu_id;

-- Club defaults: one row.
CREATE TABLE padrao (
  NOMEDOCLUBE               VARCHAR(100),
  CODIGODOCLUBE             INTEGER,
  DATA_METADATA             TIMESTAMP,
  ENDERECODOCLUBE           VARCHAR(100),
  BAIRRODOCLUBE             VARCHAR(60),
  CIDADEDOCLUBE             VARCHAR(60),
  ESTADODOCLUBE             CHAR(2),
  CEPDOCLUBE                VARCHAR(10),
  CNPJ                      VARCHAR(20),
  EMAIL                     VARCHAR(100),
  VERSAOW_BALCAOATENDIMENTO VARCHAR(20),
  LOGOMARCA_GRANDE          BLOB SUB_TYPE 0,
  VERSAOBANCOS              INTEGER
);

CREATE TABLE configuraambientecomandas (
  ID                 INTEGER NOT NULL PRIMARY KEY,
  IMPRIME_COMANDA    CHAR(1) DEFAULT 'F',
  MENSAGEM_COMANDA   VARCHAR(200)
);

CREATE TABLE PERSONALIZACAO (
  ID_PERSONALIZACAO            INTEGER NOT NULL PRIMARY KEY,
  TXT_ASSOCIADOS               VARCHAR(40),
  TXT_MATRICULA                VARCHAR(40),
  TXT_DEPENDENTES              VARCHAR(40),
  TXT_ALUNOS                   VARCHAR(40),
  TXT_VENDADEITENS             VARCHAR(40),
  TXT_MATRICULA_EMPRESA        VARCHAR(40),
  TXT_REGISTRO_CLASSE          VARCHAR(40),
  MODULO_DEPENDENTES           CHAR(1) DEFAULT 'T',
  MODULO_CONDOMINIO_LOTES      CHAR(1) DEFAULT 'F',
  MODULO_MENSALIDADES          CHAR(1) DEFAULT 'T',
  MODULO_CONSUMO               CHAR(1) DEFAULT 'F',
  MODULO_EMPRESTIMOS           CHAR(1) DEFAULT 'F',
  MODULO_RESERVAS              CHAR(1) DEFAULT 'T',
  MODULO_CONVITES              CHAR(1) DEFAULT 'F',
  MODULO_TELEFONIA             CHAR(1) DEFAULT 'F',
  MODULO_ATIVIDADES            CHAR(1) DEFAULT 'F',
  MODULO_EVENTOS               CHAR(1) DEFAULT 'T',
  MODULO_PRESTACOES            CHAR(1) DEFAULT 'F',
  TAB_ASS_PROFISSIONAIS        CHAR(1) DEFAULT 'F',
  TAB_ASS_DADOS_COMPLEMENTARES CHAR(1) DEFAULT 'F',
  TAB_DEP_ENDERECO             CHAR(1) DEFAULT 'F',
  TAB_DEP_DADOS_COBRANCA       CHAR(1) DEFAULT 'F',
  TAB_DEP_OUTROS               CHAR(1) DEFAULT 'F',
  CLIENTES_CROO                CHAR(1) DEFAULT 'F',
  CONTROLA_COTA_ALFA           CHAR(1) DEFAULT 'F',
  MODULO_SEGURO                CHAR(1) DEFAULT 'F',
  MODULO_INGRESSOS_AGENDA      CHAR(1) DEFAULT 'F',
  MODULO_INGRESSOS_SIMPLES     CHAR(1) DEFAULT 'F',
  COBRANCA_DEBITO_CONTA        CHAR(1) DEFAULT 'F',
  COBRANCA_DESCONTO_FOLHA      CHAR(1) DEFAULT 'F',
  COBRANCA_BOLETOS_A4          CHAR(1) DEFAULT 'F',
  COBRANCA_BOLETOS_FEBRABAN    CHAR(1) DEFAULT 'F',
  COBRANCA_CARNE               CHAR(1) DEFAULT 'F',
  COBRANCA_CONSOLIDADA         CHAR(1) DEFAULT 'F',
  ACEITA_ITEM_NEGATIVO         CHAR(1) DEFAULT 'F',
  TXT_JURIDICO                 VARCHAR(40),
  TXT_BENEMERITO               VARCHAR(40),
  TXT_MARCACAO_ESPECIAL        VARCHAR(40),
  MODULO_CLIENTES              CHAR(1) DEFAULT 'F',
  MODULO_COMISSOES             CHAR(1) DEFAULT 'F',
  COLABORADORES_SEM_GRID       CHAR(1) DEFAULT 'F',
  TXT_DEPARTAMENTO             VARCHAR(40),
  TXT_COMPLEMENTO_EMPRESA      VARCHAR(40),
  MODULO_NAO_SOCIO             CHAR(1) DEFAULT 'F',
  TXT_DATA_AQUISICAO           VARCHAR(40),
  TXT_TELEFONER3               VARCHAR(40),
  MODULO_FORMULARIO_OFFICE     CHAR(1) DEFAULT 'F',
  MODULO_EMBARCACOES           CHAR(1) DEFAULT 'F',
  MODULO_ARMAS                 CHAR(1) DEFAULT 'F',
  MODULO_RESERVAS_HORA         CHAR(1) DEFAULT 'F',
  TIPO_COBRANCA_ATIVIDADES     INTEGER DEFAULT 0,
  MASCARA_NIVEL1               VARCHAR(20),
  MASCARA_NIVEL2               VARCHAR(20),
  MASCARA_NIVEL3               VARCHAR(20),
  MASCARA_NIVEL4               VARCHAR(20),
  MASCARA_NIVEL5               VARCHAR(20),
  MASCARA_CONTA                VARCHAR(40),
  COTAALFA_FORMATACAO          VARCHAR(20),
  COTAALFA_POR_CATEGORIA       CHAR(1) DEFAULT 'F',
  COTAALFA_TAMANHO_PREFIXO     INTEGER DEFAULT 0,
  COTAALFA_MASCARA_NUMERICA    VARCHAR(20),
  COTAALFA_COMPLEMENTO_PREFIXO VARCHAR(20)
);

-- Locations (groups of courts).
CREATE TABLE EVENTOS (
  CODIGO    INTEGER NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR(60),
  ATIVO     CHAR(1) DEFAULT 'T',
  INICIO    DATE,
  FIM       DATE
);

-- Queue entries.
CREATE TABLE cadastrados (
  codigo    INTEGER NOT NULL PRIMARY KEY,
  Evento    INTEGER,
  Matricula INTEGER,
  Nome      VARCHAR(100),
  Data      DATE,
  sorteio   INTEGER DEFAULT 0,
  Equipe    VARCHAR(40),
  Categoria VARCHAR(40),
  PAGO      CHAR(1) DEFAULT 'F'
);
CREATE INDEX ix_cadastrados_evento ON cadastrados (Evento, PAGO);

SET TERM ^ ;
CREATE TRIGGER cadastrados_bi FOR cadastrados ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.codigo IS NULL OR NEW.codigo <= 0) THEN
    NEW.codigo = GEN_ID(gen_cadastrados, 1);
  IF (NEW.PAGO IS NULL) THEN
    NEW.PAGO = 'F';
END^
SET TERM ; ^

-- Courts of each location.
CREATE TABLE SRACOMODACAO (
  CODIGO    INTEGER NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR(60),
  NUMERO    INTEGER,
  "LOCAL"   INTEGER,
  lotacao   INTEGER
);

-- Today's court occupation.
CREATE TABLE SRRESERVAS (
  CODIGO        INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  CODACOMODACAO INTEGER,
  COTA          INTEGER,
  TIPOOCUPACAO  VARCHAR(10),
  "DATA"        DATE,
  TIPORESERVA   INTEGER,
  FICHA         INTEGER,
  MODIFICACAO   TIMESTAMP DEFAULT CURRENT_TIMESTAMP
);
CREATE INDEX ix_srreservas_data ON SRRESERVAS ("DATA", CODACOMODACAO);


-- Court usage records.
CREATE TABLE SRFICHARESERVA (
  CODIGO                 INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  "DATA"                 DATE,
  DATA_INI               DATE,
  DATA_FIM               DATE,
  HORAINICIO             TIMESTAMP,
  HORAFIM                TIMESTAMP,
  CONFIRMACAO_INSCRICAO  TIMESTAMP,
  CANCELAMENTO_INSCRICAO TIMESTAMP,
  ENTRADA                TIMESTAMP,
  COTA                   INTEGER,
  ACOM1                  INTEGER,
  CODUSUARIO             INTEGER,
  TIPO                   INTEGER
);

-- Categories of members.
CREATE TABLE cat001 (
  Codigo              INTEGER NOT NULL PRIMARY KEY,
  Descricao           VARCHAR(60),
  liberadocobranca    CHAR(1) DEFAULT 'F',
  categoria_naosocio  CHAR(1) DEFAULT 'F'
);

-- Kinds of relationship of dependants.
CREATE TABLE parente (
  Codigo        INTEGER NOT NULL PRIMARY KEY,
  Descricao     VARCHAR(40),
  LimiteporSocio INTEGER
);

-- Member register.
CREATE TABLE ass001 (
  numerodacota      INTEGER NOT NULL PRIMARY KEY,
  nomedotitular     VARCHAR(100),
  ativo             CHAR(1) DEFAULT 'T',
  apelido           VARCHAR(40),
  cotaalfa          VARCHAR(20),
  CIC               VARCHAR(20),
  tipocadastro      CHAR(1),
  categoriadacota   INTEGER,
  dataremido        VARCHAR(10),
  datanovacategoria DATE,
  Matricula_Empresa VARCHAR(20),
  corretor          INTEGER,
  datanascimento    DATE
);
CREATE INDEX ix_ass001_nome ON ass001 (nomedotitular);
CREATE INDEX ix_ass001_cotaalfa ON ass001 (cotaalfa);
CREATE INDEX ix_ass001_apelido ON ass001 (apelido);

-- Dependants and companions of members.
CREATE TABLE dep001 (
  id               INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  cotadependente   INTEGER NOT NULL,
  codigodependente INTEGER NOT NULL,
  nomedependente   VARCHAR(100),
  CIC              VARCHAR(20),
  ativo            CHAR(1) DEFAULT 'T',
  grauparentesco   INTEGER,
  datanascimento   DATE
);
CREATE UNIQUE INDEX ux_dep001 ON dep001 (cotadependente, codigodependente);
CREATE INDEX ix_dep001_nome ON dep001 (nomedependente);

-- Contact and history entries of members.
CREATE TABLE CONTATOS (
  ID               INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  COTA             INTEGER,
  DATAHORA         TIMESTAMP,
  DATA             DATE,
  DATA_INICIAL     DATE,
  HORA             TIME,
  SITUACAO         VARCHAR(100),
  OBSERVACAO       BLOB SUB_TYPE 1,
  CODUSUARIO       INTEGER,
  DESTINATARIO     VARCHAR(100),
  CODSTATUS        INTEGER,
  FUNCAO           INTEGER,
  FUNCAO_ADICIONAL INTEGER,
  CODIGO_TAXA      INTEGER,
  VALOR1           NUMERIC(15,2)
);
CREATE INDEX ix_contatos_cota ON CONTATOS (COTA, FUNCAO);

-- Telephones, e-mails and other means of reaching a member.
CREATE TABLE COMUNICACAO (
  ID         INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  COTA       INTEGER NOT NULL,
  TIPO       CHAR(1) NOT NULL, -- T telephone, C mobile, O other, E e-mail
  INFORMACAO VARCHAR(200)
);
CREATE INDEX ix_comunicacao_cota ON COMUNICACAO (COTA, TIPO);

-- Per-computer configuration.
CREATE TABLE CONFIGURACAO_CPU (
  id        INTEGER NOT NULL PRIMARY KEY,
  CPU       INTEGER,
  GRUPO     VARCHAR(40),
  CHAVE     VARCHAR(40),
  DESCRICAO BLOB SUB_TYPE 1,
  codigo    INTEGER,
  DATAHORA  TIMESTAMP
);
CREATE INDEX ix_configuracao_cpu ON CONFIGURACAO_CPU (CPU, GRUPO, CHAVE);

SET TERM ^ ;
CREATE TRIGGER configuracao_cpu_bi FOR CONFIGURACAO_CPU ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.id IS NULL) THEN
    NEW.id = GEN_ID(gen_configuracao_cpu_id, 1);
END^
SET TERM ; ^

-- Audit trail of statements.
CREATE TABLE log_SISTEMA (
  ID            INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  transacao     INTEGER,
  CodUsuario    INTEGER,
  Programa      VARCHAR(300),
  IP            VARCHAR(40),
  Instrucao     BLOB SUB_TYPE 1,
  DescricaoErro BLOB SUB_TYPE 1,
  LOG_ERRO      CHAR(1),
  Formulario    VARCHAR(100),
  DATAHORA      TIMESTAMP DEFAULT CURRENT_TIMESTAMP
);

-- Log-in register.
CREATE TABLE logados (
  Codigo     INTEGER NOT NULL PRIMARY KEY,
  ip         VARCHAR(40),
  usuario    VARCHAR(40),
  aplicativo VARCHAR(100),
  inicio     DATE,
  horaini    TIME,
  fim        DATE,
  horafim    TIME,
  situacao   VARCHAR(20),
  host       VARCHAR(100)
);

-- Collaborators and who represents them.
CREATE TABLE colabora (
  codigo           INTEGER NOT NULL PRIMARY KEY,
  nome             VARCHAR(100),
  id_representante INTEGER
);

-- Member cards.
CREATE TABLE carteiras (
  ID            INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  codusuario    INTEGER,
  tipousuario   INTEGER,
  situacao      CHAR(1),
  codigo_gerado VARCHAR(40)
);
CREATE INDEX ix_carteiras_usuario ON carteiras (codusuario);

-- Corporate telephone lines of members.
CREATE TABLE claro_titular (
  ID        INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  MATRICULA INTEGER,
  TELEFONE  VARCHAR(20)
);
CREATE INDEX ix_claro_titular_matricula ON claro_titular (MATRICULA);

-- Fees charged to members (situacao 'P': paid). taxa_periodica names the periodic fee a
-- row belongs to, produto the product sold (-1: none); the member search reads both for club 223.
CREATE TABLE TAXAS (
  ID             INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  Cota           INTEGER,
  data           DATE,
  situacao       CHAR(1),
  valor          NUMERIC(15,2),
  taxa_periodica INTEGER,
  produto        INTEGER
);
CREATE INDEX ix_taxas_cota ON TAXAS (Cota, situacao);

-- Participation in club activities.
CREATE TABLE ACAD_PARTICIPACAO (
  ID              INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  COTANUMERO      INTEGER,
  DATAINICIO      DATE,
  DATAFIM         DATE,
  ULTIMOPAGAMENTO DATE
);
CREATE INDEX ix_acad_participacao_cota ON ACAD_PARTICIPACAO (COTANUMERO);

CREATE TABLE bancos (
  codigo                INTEGER NOT NULL PRIMARY KEY,
  Nome                  VARCHAR(60),
  banco                 VARCHAR(10),
  NumeroConvenio        VARCHAR(20),
  Agencia               VARCHAR(10),
  ContaCorrente         VARCHAR(20),
  Carteira              VARCHAR(10),
  TarifaBoleto          NUMERIC(15,2),
  emite_boleto_completo CHAR(1) DEFAULT 'F',
  padrao                CHAR(1) DEFAULT 'F'
);

CREATE TABLE FORNECEDOR (
  CODIGO     INTEGER NOT NULL PRIMARY KEY,
  FORNECEDOR VARCHAR(100)
);

CREATE TABLE cobranca (
  ID     INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  boleto VARCHAR(40),
  cota   INTEGER,
  valor  NUMERIC(15,2)
);

CREATE TABLE produtos (
  Codigo          INTEGER NOT NULL PRIMARY KEY,
  Descricao       VARCHAR(100),
  PVenda          NUMERIC(15,2),
  DisponivelVenda CHAR(1) DEFAULT 'T'
);

-- Licence and feature switches of the suite's programs.
CREATE TABLE CONFIGURACOES_SISTEMA (
  CHAVE     VARCHAR(100) NOT NULL PRIMARY KEY,
  VALIDACAO VARCHAR(100)
);

CREATE VIEW View_Produto_Valor (Codigo, Descricao, PVenda, DisponivelVenda) AS
  SELECT Codigo, Descricao, PVenda, DisponivelVenda FROM produtos;

CREATE VIEW VIEW_TIPODEP_380 (id, TIPODEP) AS
  SELECT d.id, p.Descricao FROM dep001 d LEFT JOIN parente p ON p.Codigo = d.grauparentesco;

SET TERM ^ ;

-- Value of a licence or feature switch of the suite.
CREATE PROCEDURE PROC_CONF (CHAVE VARCHAR(100))
RETURNS (VALIDACAO VARCHAR(100)) AS
BEGIN
  FOR SELECT c.VALIDACAO FROM CONFIGURACOES_SISTEMA c WHERE c.CHAVE = :CHAVE INTO :VALIDACAO DO
    SUSPEND;
END^

-- Age in whole years on a reference date.
CREATE PROCEDURE PROC_CALCULA_IDADE (DATANASCIMENTO DATE, DATAREFERENCIA DATE)
RETURNS (IDADE INTEGER) AS
BEGIN
  IDADE = NULL;
  IF (DATANASCIMENTO IS NOT NULL AND DATAREFERENCIA IS NOT NULL) THEN
  BEGIN
    IDADE = EXTRACT(YEAR FROM DATAREFERENCIA) - EXTRACT(YEAR FROM DATANASCIMENTO);
    IF (EXTRACT(MONTH FROM DATAREFERENCIA) * 100 + EXTRACT(DAY FROM DATAREFERENCIA) <
        EXTRACT(MONTH FROM DATANASCIMENTO) * 100 + EXTRACT(DAY FROM DATANASCIMENTO)) THEN
      IDADE = IDADE - 1;
  END
  SUSPEND;
END^

-- A date as text; understands the parts dd, mm, yyyy and yy of the format.
CREATE PROCEDURE FORMATDATE (FORMATO VARCHAR(30), DATA DATE)
RETURNS (FORMATADO VARCHAR(30)) AS
BEGIN
  FORMATADO = NULL;
  IF (DATA IS NOT NULL) THEN
  BEGIN
    FORMATADO = FORMATO;
    FORMATADO = REPLACE(FORMATADO, 'yyyy', LPAD(EXTRACT(YEAR FROM DATA), 4, '0'));
    FORMATADO = REPLACE(FORMATADO, 'yy', RIGHT(LPAD(EXTRACT(YEAR FROM DATA), 4, '0'), 2));
    FORMATADO = REPLACE(FORMATADO, 'mm', LPAD(EXTRACT(MONTH FROM DATA), 2, '0'));
    FORMATADO = REPLACE(FORMATADO, 'dd', LPAD(EXTRACT(DAY FROM DATA), 2, '0'));
  END
  SUSPEND;
END^

-- A whole number as text with at least as many digits as the format has zeros;
-- a value that is not a number comes back unchanged.
CREATE PROCEDURE formatFloat (FORMATO VARCHAR(30), VALOR VARCHAR(40))
RETURNS (FORMATADO VARCHAR(40)) AS
BEGIN
  FORMATADO = VALOR;
  IF (VALOR IS NOT NULL) THEN
  BEGIN
    FORMATADO = CAST(CAST(TRIM(VALOR) AS BIGINT) AS VARCHAR(40));
    IF (CHAR_LENGTH(FORMATADO) < CHAR_LENGTH(FORMATO)) THEN
      FORMATADO = LPAD(FORMATADO, CHAR_LENGTH(FORMATO), '0');
    WHEN ANY DO FORMATADO = VALOR;
  END
  SUSPEND;
END^

-- A member's means of contact. Flags: telephones, mobiles, others, e-mails.
CREATE PROCEDURE proc_comunicacao_geral (TELEFONES CHAR(1), CELULARES CHAR(1), OUTROS CHAR(1), EMAILS CHAR(1),
                                         FILTRO VARCHAR(200), CODIGODEPENDENTE INTEGER, COTA INTEGER)
RETURNS (INFORMACAO VARCHAR(200)) AS
BEGIN
  FOR SELECT c.INFORMACAO FROM COMUNICACAO c
      WHERE c.COTA = :COTA
        AND ((:TELEFONES = 'T' AND c.TIPO = 'T') OR (:CELULARES = 'T' AND c.TIPO = 'C')
          OR (:OUTROS = 'T' AND c.TIPO = 'O') OR (:EMAILS = 'T' AND c.TIPO = 'E'))
        AND (COALESCE(:FILTRO, '') = '' OR c.INFORMACAO CONTAINING :FILTRO)
      ORDER BY c.ID
      INTO :INFORMACAO
  DO SUSPEND;
END^

CREATE PROCEDURE PROC_COMUNICACAO_LISTA (TELEFONES CHAR(1), CELULARES CHAR(1), OUTROS CHAR(1), EMAILS CHAR(1),
                                         FILTRO VARCHAR(200), CODIGODEPENDENTE INTEGER, COTA INTEGER)
RETURNS (INFORMACAO VARCHAR(200)) AS
BEGIN
  FOR SELECT INFORMACAO FROM proc_comunicacao_geral(:TELEFONES, :CELULARES, :OUTROS, :EMAILS, :FILTRO,
                                                    :CODIGODEPENDENTE, :COTA)
      INTO :INFORMACAO
  DO SUSPEND;
END^

CREATE PROCEDURE proc_comunicacao_email (FILTRO VARCHAR(200), CODIGODEPENDENTE INTEGER, COTA INTEGER)
RETURNS (INFORMACAO VARCHAR(200)) AS
BEGIN
  FOR SELECT INFORMACAO FROM proc_comunicacao_geral('F', 'F', 'F', 'T', :FILTRO, :CODIGODEPENDENTE, :COTA)
      INTO :INFORMACAO
  DO SUSPEND;
END^

SET TERM ; ^

INSERT INTO padrao (NOMEDOCLUBE, CODIGODOCLUBE, DATA_METADATA, VERSAOBANCOS) VALUES ('Clube', 1, CURRENT_TIMESTAMP, 1);
INSERT INTO configuraambientecomandas (ID) VALUES (1);
INSERT INTO PERSONALIZACAO (ID_PERSONALIZACAO, TXT_ASSOCIADOS, TXT_MATRICULA, TXT_DEPENDENTES, TXT_ALUNOS)
  VALUES (1, 'Associados', 'Matrícula', 'Dependentes', 'Alunos');
