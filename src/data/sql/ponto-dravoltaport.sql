-- The time-attendance product's database the collector writes into:
-- punches and day remarks, only the columns this program writes.
CREATE TABLE IF NOT EXISTS `capt` (
  `data` date DEFAULT NULL,
  `hora` varchar(5) DEFAULT NULL,
  `matricula` varchar(13) DEFAULT NULL,
  `empresa` char(3) DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

CREATE TABLE IF NOT EXISTS `captobs` (
  `memoria` varchar(12) DEFAULT NULL,
  `dia` date DEFAULT NULL,
  `obs` varchar(60) DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=latin1;
