-- Objects of this program in the club database, beside the club's own tables: the record of
-- the draws, the events every station's board listens for, the play-time limits and the
-- history of the queue. New databases get them with the club's schema; an existing club
-- database gets the ones it lacks when the program connects (each statement creates one
-- object, named right after CREATE, or adds one column to a table, "ALTER TABLE table ADD
-- column", so the program can tell which are missing). Every station
-- uses them, whichever user it connects as: each object is granted to all users as it is
-- created (a GRANT runs with the CREATE of the object it names).

-- Record of every draw of a location's queue: when, at which workstation, the generator's
-- seed (unsigned 64-bit, in decimal) and the position each entry was given.
CREATE GENERATOR gen_sorteios;
GRANT USAGE ON GENERATOR gen_sorteios TO PUBLIC;
CREATE TABLE SORTEIOS (
  CODIGO   INTEGER NOT NULL PRIMARY KEY,
  MOMENTO  TIMESTAMP NOT NULL,
  ESTACAO  VARCHAR(60),
  EVENTO   INTEGER NOT NULL,
  SEMENTE  VARCHAR(20) NOT NULL
);
GRANT ALL ON SORTEIOS TO PUBLIC;
CREATE INDEX ix_sorteios_evento ON SORTEIOS (EVENTO, MOMENTO);
CREATE TABLE SORTEIOS_ORDEM (
  SORTEIO   INTEGER NOT NULL REFERENCES SORTEIOS (CODIGO),
  INSCRICAO INTEGER NOT NULL,
  POSICAO   INTEGER NOT NULL,
  PRIMARY KEY (SORTEIO, INSCRICAO)
);
GRANT ALL ON SORTEIOS_ORDEM TO PUBLIC;

-- Every station's board listens for "FILA_" || location code: a change of a location's
-- queue or court occupation posts it, and the event is delivered when the change commits.
SET TERM ^ ;
CREATE TRIGGER cadastrados_fila FOR cadastrados ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 100 AS
BEGIN
  IF (NOT INSERTING) THEN
    POST_EVENT 'FILA_' || COALESCE(OLD.Evento, 0);
  IF (NOT DELETING) THEN
    IF (INSERTING OR NEW.Evento IS DISTINCT FROM OLD.Evento) THEN
      POST_EVENT 'FILA_' || COALESCE(NEW.Evento, 0);
END^

CREATE TRIGGER srreservas_fila FOR SRRESERVAS ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 100 AS
DECLARE VARIABLE local_quadra INTEGER;
BEGIN
  IF (NOT INSERTING) THEN
  BEGIN
    local_quadra = NULL;
    SELECT "LOCAL" FROM SRACOMODACAO WHERE CODIGO = OLD.CODACOMODACAO INTO :local_quadra;
    POST_EVENT 'FILA_' || COALESCE(local_quadra, 0);
  END
  IF (NOT DELETING) THEN
  BEGIN
    local_quadra = NULL;
    SELECT "LOCAL" FROM SRACOMODACAO WHERE CODIGO = NEW.CODACOMODACAO INTO :local_quadra;
    POST_EVENT 'FILA_' || COALESCE(local_quadra, 0);
  END
END^
SET TERM ; ^

-- Play time of a kind of game in a location, in minutes; a kind without a row has no limit.
CREATE TABLE LIMITES_TEMPO_JOGO (
  EVENTO    INTEGER NOT NULL,
  CATEGORIA VARCHAR(40) NOT NULL,
  MINUTOS   INTEGER NOT NULL CHECK (MINUTOS > 0),
  PRIMARY KEY (EVENTO, CATEGORIA)
);
GRANT ALL ON LIMITES_TEMPO_JOGO TO PUBLIC;

-- One row per queue entry, kept after the entry is gone: when it was made, when its team went
-- on court and on which, when the court was released, and the limit in force at the start.
-- Written in the same transactions as the entry, the court entry and the release. The members
-- of one game share EVENTO, QUADRA and ENTRADA_QUADRA. An entry made where the history is not
-- kept (another program, a database made before it) gets its row when it goes on court, with
-- ENTRADA_FILA null: when it was made is not known.
CREATE TABLE HISTORICO_FILA (
  INSCRICAO      INTEGER NOT NULL PRIMARY KEY,
  EVENTO         INTEGER NOT NULL,
  MATRICULA      INTEGER,
  NOME           VARCHAR(100),
  EQUIPE         VARCHAR(40),
  CATEGORIA      VARCHAR(40),
  ENTRADA_FILA   TIMESTAMP,
  QUADRA         INTEGER,
  ENTRADA_QUADRA TIMESTAMP,
  SAIDA_QUADRA   TIMESTAMP,
  LIMITE_MINUTOS INTEGER
);
GRANT ALL ON HISTORICO_FILA TO PUBLIC;
CREATE INDEX ix_historico_fila_evento ON HISTORICO_FILA (EVENTO, ENTRADA_QUADRA);
CREATE INDEX ix_historico_fila_quadra ON HISTORICO_FILA (QUADRA, SAIDA_QUADRA);

-- A location's play-time limits changed: every station showing it redraws its court grid.
SET TERM ^ ;
CREATE TRIGGER limites_tempo_jogo_fila FOR LIMITES_TEMPO_JOGO ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 100 AS
BEGIN
  IF (NOT INSERTING) THEN
    POST_EVENT 'FILA_' || OLD.EVENTO;
  IF (NOT DELETING) THEN
    IF (INSERTING OR NEW.EVENTO IS DISTINCT FROM OLD.EVENTO) THEN
      POST_EVENT 'FILA_' || NEW.EVENTO;
END^
SET TERM ; ^

-- The name each entry had when it was drawn, so the history of the draws still names an entry
-- removed since. Added last: a database whose owner is not this user lacks only this column
-- when the addition is refused, and the draws are then recorded without names.
ALTER TABLE SORTEIOS_ORDEM ADD NOME VARCHAR(100);

-- Which dependant of the member an entry is (null for the member herself), so her card shows
-- her own photo. Kept in the history, which this program owns, rather than in the club's
-- queue table; a database where the addition is refused shows the member's photo.
ALTER TABLE HISTORICO_FILA ADD DEPENDENTE INTEGER;
