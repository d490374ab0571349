-- The system-log viewer opens on one day's actions, newest first; the purge removes by date.
create descending index IX_LOG_SISTEMA_DATA_HORA on LOG_SISTEMA (DATA, HORA);
create index IX_LOG_SISTEMA_TABELA on LOG_SISTEMA (TABELA);

-- The log-on looks a user up by name.
create index IX_USUARIO_NOME on USUARIO (NOME);
