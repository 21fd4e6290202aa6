-- A small terrain model: table SchwerpktH, X the northing and Y the easting of
-- the job's own system (Gauss-Krüger zone 4 here), Z the terrain height.
CREATE TABLE SchwerpktH (X REAL, Y REAL, Z REAL, Herkunft TEXT);
CREATE INDEX sy ON SchwerpktH (Y);
INSERT INTO SchwerpktH VALUES (5650000.0, 4480000.0, 310.25, 'DGM'), (5650100.0, 4480100.0, 312.75, 'DGM'),
  (5649900.0, 4479950.0, 311.5, 'DGM'), (5700050.0, 4520050.0, 94.0, 'DGM'), (5712345.0, 4512345.0, 100.0625, 'DGM'),
  (5712545.0, 4512345.0, 200.0, 'DGM'), (5698765.0, 4498765.0, 'unbekannt', 'DGM');
